<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's abnormal image dialog (Vietnamese). -->
<TS version="2.1" language="vi_VN" sourcelanguage="en">
<context>
    <name>Dialog_abnormal_img_select</name>
    <message>
        <source>Dialog</source>
        <translation>Ảnh bất thường</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>Giữ lại</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Loại bỏ</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's abnormal image dialog (English). -->
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>Dialog_abnormal_img_select</name>
    <message>
        <source>Dialog</source>
        <translation>Abnormal image</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>Reserve</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
</context>
</TS>

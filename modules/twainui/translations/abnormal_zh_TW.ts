<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's abnormal image dialog (Traditional Chinese). -->
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>Dialog_abnormal_img_select</name>
    <message>
        <source>Dialog</source>
        <translation>異常影像</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丟棄</translation>
    </message>
</context>
</TS>

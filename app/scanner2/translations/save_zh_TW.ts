<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>MainWindow</name>
    <message>
        <source>enabling automatic saving</source>
        <translation>已啟用自動儲存</translation>
    </message>
    <message>
        <source>cancel auto save</source>
        <translation>已取消自動儲存</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>影像已修改，是否儲存？</translation>
    </message>
    <message>
        <source>Please select at least one picture before export</source>
        <translation>匯出前請至少選擇一張影像</translation>
    </message>
    <message>
        <source>Open images</source>
        <translation>開啟影像</translation>
    </message>
    <message>
        <source>Insert images</source>
        <translation>插入影像</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close this image?</source>
        <translation>有影像尚未儲存。
確定要關閉此影像嗎？</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close all images?</source>
        <translation>有影像尚未儲存。
確定要關閉所有影像嗎？</translation>
    </message>
    <message>
        <source>Are you sure to delete selected file?</source>
        <translation>確定要徹底刪除所選檔案嗎？</translation>
    </message>
    <message>
        <source>These files cannot be read and were not added:</source>
        <translation>以下檔案無法讀取，未加入清單：</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveMessageBox</name>
    <message>
        <source>Dialog</source>
        <translation>儲存修改</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>全部是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>save, do not remind again</source>
        <translation>儲存，不再提醒</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>影像已修改，是否儲存？</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>enabling automatic saving</source>
        <translation>已启用自动保存</translation>
    </message>
    <message>
        <source>cancel auto save</source>
        <translation>已取消自动保存</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>图像已修改，是否保存？</translation>
    </message>
    <message>
        <source>Please select at least one picture before export</source>
        <translation>导出前请至少选择一张图像</translation>
    </message>
    <message>
        <source>Open images</source>
        <translation>打开图像</translation>
    </message>
    <message>
        <source>Insert images</source>
        <translation>插入图像</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close this image?</source>
        <translation>有图像尚未保存。
确定要关闭此图像吗？</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close all images?</source>
        <translation>有图像尚未保存。
确定要关闭所有图像吗？</translation>
    </message>
    <message>
        <source>Are you sure to delete selected file?</source>
        <translation>确定要彻底删除所选文件吗？</translation>
    </message>
    <message>
        <source>These files cannot be read and were not added:</source>
        <translation>以下文件无法读取，未加入列表：</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveMessageBox</name>
    <message>
        <source>Dialog</source>
        <translation>保存修改</translation>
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
        <translation>保存，不再提醒</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>图像已修改，是否保存？</translation>
    </message>
</context>
</TS>

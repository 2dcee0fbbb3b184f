<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ZtImgThumb</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>unsupported file format</source>
        <translation>拖放仅支持 jpg、bmp、png、pnm、tif/tiff、gif、pdf 和 ofd 格式</translation>
    </message>
    <message>
        <source>file have been loaded</source>
        <translation>文件已加载！</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to end?</source>
        <translation>文件已加载，是否移动到末尾？</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to end?</source>
        <translation>部分文件已加载，是否移动到末尾？</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to specified location?</source>
        <translation>文件已加载，是否移动到指定位置？</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to specified location?</source>
        <translation>部分文件已加载，是否移动到指定位置？</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ZtImgThumb</name>
    <message>
        <source>tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>unsupported file format</source>
        <translation>拖放僅支援 jpg、bmp、png、pnm、tif/tiff、gif、pdf 和 ofd 格式</translation>
    </message>
    <message>
        <source>file have been loaded</source>
        <translation>檔案已載入！</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to end?</source>
        <translation>檔案已載入，是否移動到末尾？</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to end?</source>
        <translation>部分檔案已載入，是否移動到末尾？</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to specified location?</source>
        <translation>檔案已載入，是否移動到指定位置？</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to specified location?</source>
        <translation>部分檔案已載入，是否移動到指定位置？</translation>
    </message>
</context>
</TS>

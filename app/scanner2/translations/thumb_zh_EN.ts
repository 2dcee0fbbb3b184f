<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ZtImgThumb</name>
    <message>
        <source>tips</source>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>unsupported file format</source>
        <translation>Drag and drop only supports jpg, bmp, png, pnm, tif/tiff, gif, pdf and ofd format</translation>
    </message>
    <message>
        <source>file have been loaded</source>
        <translation>File loaded!</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to end?</source>
        <translation>File loaded; move it to the end?</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to end?</source>
        <translation>A file is loaded; move it to the end?</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to specified location?</source>
        <translation>File loaded; move it to the specified location?</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to specified location?</source>
        <translation>A file is loaded; move it to the specified location?</translation>
    </message>
</context>
</TS>

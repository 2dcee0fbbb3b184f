<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>ZtImgThumb</name>
    <message>
        <source>tips</source>
        <translation>Nhắc nhở</translation>
    </message>
    <message>
        <source>unsupported file format</source>
        <translation>Kéo và thả chỉ hỗ trợ định dạng jpg, bmp, png, pnm, tif/tiff, gif, pdf và ofd</translation>
    </message>
    <message>
        <source>file have been loaded</source>
        <translation>Tệp đã được tải!</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Hỏi</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to end?</source>
        <translation>Tệp đã được tải; chuyển nó xuống cuối?</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to end?</source>
        <translation>Có tệp đã được tải; chuyển xuống cuối?</translation>
    </message>
    <message>
        <source>file have been loaded, do you want to move to specified location?</source>
        <translation>Tệp đã được tải; chuyển nó đến vị trí đã chọn?</translation>
    </message>
    <message>
        <source>some files have been loaded, do you want to move to specified location?</source>
        <translation>Có tệp đã được tải; chuyển đến vị trí đã chọn?</translation>
    </message>
</context>
</TS>

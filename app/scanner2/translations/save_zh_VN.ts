<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>MainWindow</name>
    <message>
        <source>enabling automatic saving</source>
        <translation>Đã bật tự động lưu</translation>
    </message>
    <message>
        <source>cancel auto save</source>
        <translation>Đã hủy tự động lưu</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>Ảnh đã được sửa đổi, có lưu không?</translation>
    </message>
    <message>
        <source>Please select at least one picture before export</source>
        <translation>Vui lòng chọn ít nhất một ảnh trước khi xuất</translation>
    </message>
    <message>
        <source>Open images</source>
        <translation>Mở ảnh</translation>
    </message>
    <message>
        <source>Insert images</source>
        <translation>Chèn ảnh</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close this image?</source>
        <translation>Có ảnh chưa được lưu.
Bạn có chắc muốn đóng ảnh này không?</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close all images?</source>
        <translation>Có ảnh chưa được lưu.
Bạn có chắc muốn đóng tất cả ảnh không?</translation>
    </message>
    <message>
        <source>Are you sure to delete selected file?</source>
        <translation>Bạn có chắc muốn xóa hoàn toàn tệp đã chọn không?</translation>
    </message>
    <message>
        <source>These files cannot be read and were not added:</source>
        <translation>Không đọc được các tệp sau, chúng không được thêm vào:</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveMessageBox</name>
    <message>
        <source>Dialog</source>
        <translation>Lưu thay đổi</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Có</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Có tất cả</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Không</translation>
    </message>
    <message>
        <source>save, do not remind again</source>
        <translation>Lưu, không nhắc lại</translation>
    </message>
    <message>
        <source>modified, save it?</source>
        <translation>Ảnh đã được sửa đổi, có lưu không?</translation>
    </message>
</context>
</TS>

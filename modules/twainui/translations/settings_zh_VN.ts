<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi_VN">
<context>
    <name>zt_settingdialog</name>
    <message>
        <source>about...</source>
        <translation>Giới thiệu...</translation>
    </message>
    <message>
        <source>scan</source>
        <translation>Quét</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>configuration scheme management</source>
        <translation>Quản lý cấu hình</translation>
    </message>
    <message>
        <source>custom tone curve</source>
        <translation>Đường cong tông màu</translation>
    </message>
    <message>
        <source>regional crop</source>
        <translation>Cắt theo vùng</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Thông báo</translation>
    </message>
    <message>
        <source>The funtion is unsupported</source>
        <translation>Chức năng này không được hỗ trợ</translation>
    </message>
    <message>
        <source>This function may cause a decrease in the speed of drawing.</source>
        <translation>Chức năng này có thể làm giảm tốc độ xuất ảnh.</translation>
    </message>
    <message>
        <source>existing configuration scheme</source>
        <translation>Cấu hình hiện có</translation>
    </message>
    <message>
        <source>Add new</source>
        <translation>Thêm mới</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lưu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Xóa tất cả</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Khôi phục</translation>
    </message>
    <message>
        <source>The current parameter settings are inconsistent with the configuration scheme '%1'. To use the configuration scheme '%1' parameters, please click the restore button</source>
        <translation>Cài đặt hiện tại không khớp với cấu hình '%1'. Để dùng các thông số của cấu hình '%1', hãy nhấn nút Khôi phục</translation>
    </message>
    <message>
        <source>Add new scheme</source>
        <translation>Thêm cấu hình mới</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Thông báo</translation>
    </message>
    <message>
        <source>The configuration scheme already exists</source>
        <translation>Cấu hình này đã tồn tại</translation>
    </message>
    <message>
        <source>be sure to delete the configuration</source>
        <translation>Xác nhận xóa cấu hình</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the configuration &quot;</source>
        <translation>Bạn có chắc muốn xóa cấu hình &quot;</translation>
    </message>
    <message>
        <source>&quot; ?</source>
        <translation>&quot; không?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the configuration?</source>
        <translation>Bạn có chắc muốn xóa tất cả cấu hình?</translation>
    </message>
    <message>
        <source>about </source>
        <translation>Giới thiệu </translation>
    </message>
    <message>
        <source>&lt;p&gt;Device model: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Kiểu thiết bị: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Driver version: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Phiên bản trình điều khiển: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Firmware number: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Phiên bản firmware: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Serial number: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Số sê-ri: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Roller count: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Số lần quay con lăn: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;History count: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Tổng số trang đã quét: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Initial startup time: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Thời điểm khởi động lần đầu: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Không hỗ trợ</translation>
    </message>
</context>
<context>
    <name>Dialog_Input</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Thông báo</translation>
    </message>
    <message>
        <source>The content can not be empty</source>
        <translation>Nội dung không được để trống</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>Cửa sổ chính</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Phần mềm quét</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Thanh công cụ</translation>
    </message>
    <message>
        <source>menu_file</source>
        <translation>Tệp</translation>
    </message>
    <message>
        <source>menu_scan</source>
        <translation>Quét</translation>
    </message>
    <message>
        <source>menu_view</source>
        <translation>Xem</translation>
    </message>
    <message>
        <source>menu_Auto_Image_Size</source>
        <translation>Kích thước ảnh tự động</translation>
    </message>
    <message>
        <source>menu_page</source>
        <translation>Trang</translation>
    </message>
    <message>
        <source>menu_multiPages</source>
        <translation>Nhiều trang</translation>
    </message>
    <message>
        <source>menu_image</source>
        <translation>Hình ảnh</translation>
    </message>
    <message>
        <source>menuRotate</source>
        <translation>Xoay</translation>
    </message>
    <message>
        <source>menu_user</source>
        <translation>Người dùng</translation>
    </message>
    <message>
        <source>menu_info</source>
        <translation>Thông tin</translation>
    </message>
    <message>
        <source>menu_language</source>
        <translation>Ngôn ngữ</translation>
    </message>
    <message>
        <source>act_open</source>
        <translation>Mở...</translation>
    </message>
    <message>
        <source>act_insert</source>
        <translation>Chèn tệp cục bộ...</translation>
    </message>
    <message>
        <source>act_save</source>
        <translation>Lưu</translation>
    </message>
    <message>
        <source>act_saveAs</source>
        <translation>Lưu thành...</translation>
    </message>
    <message>
        <source>act_Export</source>
        <translation>Xuất...</translation>
    </message>
    <message>
        <source>act_closeFile</source>
        <translation>Đóng mục đã chọn</translation>
    </message>
    <message>
        <source>act_closeAll</source>
        <translation>Đóng tất cả các mục</translation>
    </message>
    <message>
        <source>act_imageInfo</source>
        <translation>Thông tin hình ảnh...</translation>
    </message>
    <message>
        <source>act_exit</source>
        <translation>Thoát</translation>
    </message>
    <message>
        <source>act_scannerSettings</source>
        <translation>Cài đặt quét</translation>
    </message>
    <message>
        <source>act_acquire</source>
        <translation>Quét</translation>
    </message>
    <message>
        <source>act_acquireSingle</source>
        <translation>Quét một trang</translation>
    </message>
    <message>
        <source>act_acquireInto</source>
        <translation>Quét vào...</translation>
    </message>
    <message>
        <source>act_fullscreen</source>
        <translation>Hiển thị toàn màn hình</translation>
    </message>
    <message>
        <source>act_fitWindowSize</source>
        <translation>Vừa kích thước khung xem</translation>
    </message>
    <message>
        <source>act_fitWindowWidth</source>
        <translation>Vừa chiều rộng khung xem</translation>
    </message>
    <message>
        <source>act_realSize</source>
        <translation>Kích thước thực</translation>
    </message>
    <message>
        <source>act_zoomIn</source>
        <translation>Phóng to</translation>
    </message>
    <message>
        <source>act_zoomOut</source>
        <translation>Thu nhỏ</translation>
    </message>
    <message>
        <source>act_toolBar</source>
        <translation>Thanh công cụ</translation>
    </message>
    <message>
        <source>act_statusBar</source>
        <translation>Thanh trạng thái</translation>
    </message>
    <message>
        <source>act_thumbnailBar</source>
        <translation>Thanh hình thu nhỏ</translation>
    </message>
    <message>
        <source>act_colorInfo</source>
        <translation>Thông tin màu</translation>
    </message>
    <message>
        <source>act_previous</source>
        <translation>Trước</translation>
    </message>
    <message>
        <source>act_next</source>
        <translation>Tiếp</translation>
    </message>
    <message>
        <source>act_first</source>
        <translation>Đầu tiên</translation>
    </message>
    <message>
        <source>act_last</source>
        <translation>Cuối cùng</translation>
    </message>
    <message>
        <source>act_openPageNum</source>
        <translation>Chuyển đến...</translation>
    </message>
    <message>
        <source>act_previousPage</source>
        <translation>Trang trước</translation>
    </message>
    <message>
        <source>act_nextPage</source>
        <translation>Trang sau</translation>
    </message>
    <message>
        <source>act_firstPage</source>
        <translation>Trang đầu</translation>
    </message>
    <message>
        <source>act_lastPage</source>
        <translation>Trang cuối</translation>
    </message>
    <message>
        <source>act_adjust</source>
        <translation>Độ sáng/Độ tương phản/Gamma...</translation>
    </message>
    <message>
        <source>act_90Left</source>
        <translation>Xoay trái 90 độ</translation>
    </message>
    <message>
        <source>act_90Right</source>
        <translation>Xoay phải 90 độ</translation>
    </message>
    <message>
        <source>act_180</source>
        <translation>Xoay 180 độ</translation>
    </message>
    <message>
        <source>act_multiRotate</source>
        <translation>Xoay nhiều trang...</translation>
    </message>
    <message>
        <source>act_autoCrop</source>
        <translation>Cắt/ Chỉnh nghiêng/ Xóa viền đen...</translation>
    </message>
    <message>
        <source>act_signIn</source>
        <translation>Đăng nhập...</translation>
    </message>
    <message>
        <source>act_passwordChange</source>
        <translation>Đổi mật khẩu...</translation>
    </message>
    <message>
        <source>act_signOut</source>
        <translation>Đăng xuất</translation>
    </message>
    <message>
        <source>act_log</source>
        <translation>Quản lý nhật ký...</translation>
    </message>
    <message>
        <source>act_clrCache</source>
        <translation>Cài đặt bộ nhớ đệm...</translation>
    </message>
    <message>
        <source>act_consume</source>
        <translation>Tình trạng vật tư...</translation>
    </message>
    <message>
        <source>act_help</source>
        <translation>Trợ giúp</translation>
    </message>
    <message>
        <source>act_about</source>
        <translation>Giới thiệu...</translation>
    </message>
    <message>
        <source>act_insertFromScanner</source>
        <translation>Chèn từ máy quét...</translation>
    </message>
    <message>
        <source>act_clearRoller</source>
        <translation>Xóa bộ đếm con lăn</translation>
    </message>
    <message>
        <source>act_imageEdit</source>
        <translation>Chỉnh sửa ảnh...</translation>
    </message>
    <message>
        <source>act_sortPages</source>
        <translation>Sắp xếp kiểu sách</translation>
    </message>
    <message>
        <source>act_autoSave</source>
        <translation>Tự động lưu</translation>
    </message>
    <message>
        <source>act_update</source>
        <translation>Kiểm tra cập nhật...</translation>
    </message>
    <message>
        <source>act_feedback</source>
        <translation>Ý kiến và phản hồi...</translation>
    </message>
    <message>
        <source>act_device_log</source>
        <translation>Xuất nhật ký thiết bị...</translation>
    </message>
    <message>
        <source>act_driver_log</source>
        <translation>Xuất nhật ký trình điều khiển...</translation>
    </message>
    <message>
        <source>act_deleteFile</source>
        <translation>Xóa mục đã chọn</translation>
    </message>
    <message>
        <source>act_selectDevice</source>
        <translation>Chọn nguồn thiết bị...</translation>
    </message>
    <message>
        <source>act_simpCN</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>act_English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>auto save</source>
        <translation>Tự động lưu</translation>
    </message>
    <message>
        <source>when switching pictures, save the edited pictures directly without reminding</source>
        <translation>Không hiển thị nhắc nhở và lưu trực tiếp ảnh đã chỉnh sửa khi chuyển ảnh.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Không đủ bộ nhớ</translation>
    </message>
    <message>
        <source>Insufficient access rights</source>
        <translation>Không đủ quyền truy cập tệp</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>Tệp không tồn tại</translation>
    </message>
    <message>
        <source>Failed to load dynamic library</source>
        <translation>Không tải được thư viện động</translation>
    </message>
    <message>
        <source>File data error</source>
        <translation>Lỗi dữ liệu tệp</translation>
    </message>
    <message>
        <source>Image format processing error</source>
        <translation>Lỗi xử lý định dạng ảnh</translation>
    </message>
    <message>
        <source>Image processing failed</source>
        <translation>Xử lý ảnh thất bại</translation>
    </message>
    <message>
        <source>Ocr init failed</source>
        <translation>Lỗi khởi tạo OCR</translation>
    </message>
    <message>
        <source>Ocr failed</source>
        <translation>OCR thất bại</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Thất bại</translation>
    </message>
</context>
<context>
    <name>Widget_StatusBar</name>
    <message>
        <source>Form</source>
        <translation>Biểu mẫu</translation>
    </message>
    <message>
        <source>0/0</source>
        <translation>0/0</translation>
    </message>
    <message>
        <source>0*0*0</source>
        <translation>0×0×0</translation>
    </message>
    <message>
        <source>X:0, Y:0</source>
        <translation>X:0, Y:0</translation>
    </message>
    <message>
        <source>page</source>
        <translation>Trang</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Độ phân giải</translation>
    </message>
    <message>
        <source>mousePos</source>
        <translation>Tọa độ</translation>
    </message>
    <message>
        <source>zoom</source>
        <translation>Tỷ lệ</translation>
    </message>
</context>
</TS>

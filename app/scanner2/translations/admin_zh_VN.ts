<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's administrator functions: sign-in, password, logs, upgrade and feedback. -->
<TS version="2.1" language="vi_VN" sourcelanguage="en">
<context>
    <name>Dialog_Admin</name>
    <message>
        <source>Account sign in</source>
        <translation>Đăng nhập tài khoản</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Tài khoản:</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Quản trị viên</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>Mật khẩu:</translation>
    </message>
    <message>
        <source>Type password</source>
        <translation>Nhập mật khẩu</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Hiện mật khẩu</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Password incorrect. Please try again.</source>
        <translation>Mật khẩu không đúng. Vui lòng thử lại.</translation>
    </message>
</context>
<context>
    <name>Dialog_Feedback</name>
    <message>
        <source>Dialog</source>
        <translation>Phản hồi</translation>
    </message>
    <message>
        <source>feedback:</source>
        <translation>Phản hồi:</translation>
    </message>
    <message>
        <source>contact:</source>
        <translation>Liên hệ:</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>Gửi</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Please leave your valuable comments and suggestions (required field).</source>
        <translation>Vui lòng để lại ý kiến và góp ý quý báu của bạn (bắt buộc).</translation>
    </message>
    <message>
        <source>Please leave your phone number, QQ or email address (required field).</source>
        <translation>Vui lòng để lại số điện thoại, QQ hoặc email (bắt buộc).</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Phản hồi</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Lỗi</translation>
    </message>
    <message>
        <source>Comments and suggestions cannot be empty.</source>
        <translation>Ý kiến và góp ý không được để trống.</translation>
    </message>
    <message>
        <source>The contact information column cannot be empty.</source>
        <translation>Thông tin liên hệ không được để trống.</translation>
    </message>
    <message>
        <source>submit failed.</source>
        <translation>Gửi thất bại.</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>submit succeed.</source>
        <translation>Gửi thành công.</translation>
    </message>
</context>
<context>
    <name>Dialog_LogManager</name>
    <message>
        <source>Dialog</source>
        <translation>Quản lý nhật ký</translation>
    </message>
    <message>
        <source>Directory...</source>
        <translation>Thư mục...</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>Loại tệp:</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Xuất...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Please select file in the list.</source>
        <translation>Vui lòng chọn tệp trong danh sách.</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>Chọn đường dẫn tệp nhật ký</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Thông tin</translation>
    </message>
    <message>
        <source>Log files export finished.</source>
        <translation>Đã xuất xong tệp nhật ký.</translation>
    </message>
    <message>
        <source>Log files export failed (%1).</source>
        <translation>Xuất tệp nhật ký thất bại (%1).</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Câu hỏi</translation>
    </message>
    <message>
        <source>All log files will be cleared.
Continue to clear?</source>
        <translation>Tất cả tệp nhật ký sẽ bị xóa.
Tiếp tục xóa?</translation>
    </message>
    <message>
        <source>All log files cleared.</source>
        <translation>Đã xóa tất cả tệp nhật ký.</translation>
    </message>
    <message>
        <source>Some log files could not be cleared.</source>
        <translation>Một số tệp nhật ký không xóa được.</translation>
    </message>
</context>
<context>
    <name>Dialog_PasswordChange</name>
    <message>
        <source>Change password</source>
        <translation>Đổi mật khẩu</translation>
    </message>
    <message>
        <source>Old password:</source>
        <translation>Mật khẩu cũ:</translation>
    </message>
    <message>
        <source>Type old password</source>
        <translation>Nhập mật khẩu cũ</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>Mật khẩu mới:</translation>
    </message>
    <message>
        <source>Type new password</source>
        <translation>Nhập mật khẩu mới</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>Xác nhận mật khẩu mới:</translation>
    </message>
    <message>
        <source>Retype new password</source>
        <translation>Nhập lại mật khẩu mới</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Hiện mật khẩu</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</source>
        <translation>Mật khẩu chỉ được dùng chữ số, chữ cái tiếng Anh và ký tự đặc biệt.
Độ dài mật khẩu từ 8-20 ký tự.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Old password incorrect.
Please try again.</source>
        <translation>Mật khẩu cũ không đúng.
Vui lòng thử lại.</translation>
    </message>
    <message>
        <source>New password and confirm password are not matched.
Please make sure the two passwords are the same.</source>
        <translation>Mật khẩu mới và mật khẩu xác nhận không khớp.
Vui lòng nhập hai mật khẩu giống nhau.</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.</source>
        <translation>Mật khẩu chỉ được dùng chữ số, chữ cái tiếng Anh và ký tự đặc biệt.</translation>
    </message>
</context>
<context>
    <name>Dialog_updateProgress</name>
    <message>
        <source>Dialog</source>
        <translation>Đang tải gói cài đặt...</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Dừng</translation>
    </message>
</context>
<context>
    <name>Dialog_upgrade</name>
    <message>
        <source>Dialog</source>
        <translation>Nâng cấp trực tuyến</translation>
    </message>
    <message>
        <source>detect result. versionNum:</source>
        <translation>Kết quả kiểm tra. Phiên bản:</translation>
    </message>
    <message>
        <source>upgrade the latest version</source>
        <translation>Nâng cấp lên phiên bản mới nhất</translation>
    </message>
    <message>
        <source>upgrade online</source>
        <translation>Nâng cấp trực tuyến</translation>
    </message>
    <message>
        <source>Discover the new version : </source>
        <translation>Phát hiện phiên bản mới: </translation>
    </message>
    <message>
        <source> ,the current version is : </source>
        <translation>, phiên bản hiện tại là: </translation>
    </message>
    <message>
        <source>upgrade contents: 
</source>
        <translation>Nội dung nâng cấp:
</translation>
    </message>
    <message>
        <source>The current version is the latest!  The current version number is : </source>
        <translation>Phiên bản hiện tại là mới nhất!  Số phiên bản hiện tại: </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Sure to sign out administrator account?</source>
        <translation>Bạn chắc chắn muốn đăng xuất tài khoản quản trị?</translation>
    </message>
    <message>
        <source>The device does not support this operation</source>
        <translation>Thiết bị không hỗ trợ thao tác này</translation>
    </message>
    <message>
        <source>start failed!</source>
        <translation>Khởi động thất bại!</translation>
    </message>
    <message>
        <source>Other versions not available</source>
        <translation>Không có phiên bản khác</translation>
    </message>
    <message>
        <source>The upgrade package offered by the version service is not usable.</source>
        <translation>Gói nâng cấp do dịch vụ phiên bản cung cấp không dùng được.</translation>
    </message>
    <message>
        <source>The upgrade package could not be downloaded.</source>
        <translation>Không tải được gói nâng cấp.</translation>
    </message>
    <message>
        <source>The downloaded upgrade package is damaged.</source>
        <translation>Gói nâng cấp đã tải bị hỏng.</translation>
    </message>
    <message>
        <source>The upgrade package is not signed by the maker and was not installed.</source>
        <translation>Gói nâng cấp không có chữ ký của nhà sản xuất nên không được cài đặt.</translation>
    </message>
    <message>
        <source>The configuration folder is not usable: the upgrade cannot be stored.</source>
        <translation>Thư mục cấu hình không dùng được: không thể lưu gói nâng cấp.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of libWexaTwainUI's scan progress, device, backend and TWAIN source dialogs, message box, device menu, settings placeholder and default scheme name. -->
<TS version="2.1" language="vi_VN">
<context>
    <name>Dialog_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>Chọn nguồn</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>Load library failed</source>
        <translation>Tải thư viện thất bại</translation>
    </message>
    <message>
        <source>Find function failed</source>
        <translation>Tìm hàm thất bại</translation>
    </message>
</context>
<context>
    <name>Dialog_Twain_Source_Select</name>
    <message>
        <source>Select source</source>
        <translation>Chọn nguồn</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>Dialog_device_select</name>
    <message>
        <source>Dialog</source>
        <translation>Chọn thiết bị</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>Dialog_progress_ui</name>
    <message>
        <source>Dialog</source>
        <translation>Trạng thái quét</translation>
    </message>
    <message>
        <source>start scanning</source>
        <translation>Bắt đầu quét...</translation>
    </message>
    <message>
        <source>Start scan...</source>
        <translation>Bắt đầu quét...</translation>
    </message>
    <message>
        <source>image recived:</source>
        <translation>Nhận hình ảnh:</translation>
    </message>
    <message>
        <source>stop scanning</source>
        <translation>Dừng quét...</translation>
    </message>
    <message>
        <source>Scan completed</source>
        <translation>Quét hoàn tất</translation>
    </message>
    <message>
        <source>Total scanned images: %1</source>
        <translation>Tổng số hình ảnh được quét:%1</translation>
    </message>
    <message>
        <source>Cancel Scan</source>
        <translation>Hủy quét</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Quét hoàn tất</translation>
    </message>
    <message>
        <source>Scan cancelled</source>
        <translation>Đã hủy quét</translation>
    </message>
    <message>
        <source>Paper jam at sheet %1</source>
        <translation>Kẹt giấy ở tờ %1</translation>
    </message>
    <message>
        <source>Paper jam</source>
        <translation>Kẹt giấy</translation>
    </message>
    <message>
        <source>The document feeder is empty</source>
        <translation>Khay nạp giấy trống</translation>
    </message>
    <message>
        <source>The scanner cover is open</source>
        <translation>Nắp máy quét đang mở</translation>
    </message>
    <message>
        <source>The scanner does not answer</source>
        <translation>Máy quét không phản hồi</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Hết bộ nhớ</translation>
    </message>
    <message>
        <source>Double feed detected at sheet %1</source>
        <translation>Phát hiện nạp chồng giấy ở tờ %1</translation>
    </message>
    <message>
        <source>Double feed detected</source>
        <translation>Phát hiện nạp chồng giấy</translation>
    </message>
    <message>
        <source>Scan stopped: %1 (%2)</source>
        <translation>Đã dừng quét: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>Manager</name>
    <message>
        <source>Prompt</source>
        <translation>Lời nhắc</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>default_setting</source>
        <translation>Cài đặt mặc định</translation>
    </message>
</context>
<context>
    <name>device_menu</name>
    <message>
        <source>no device</source>
        <translation>Không phát hiện máy quét</translation>
    </message>
</context>
<context>
    <name>zt_settingdialog</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
</TS>

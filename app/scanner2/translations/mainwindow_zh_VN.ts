<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>MainWindow</name>
    <message>
        <source>act_traCN</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>act_Vietnam</source>
        <translation>Việt nam</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Lời nhắc</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Câu hỏi</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Lỗi</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>Lời nhắc</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Hiển thị nhiều cột</translation>
    </message>
    <message>
        <source>Move To...</source>
        <translation>Di chuyển đến...</translation>
    </message>
    <message>
        <source>Insert files</source>
        <translation>Chèn tệp</translation>
    </message>
    <message>
        <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
        <translation>Vui lòng vào 'Thanh menu -&gt;Quét' để chọn thiết bị</translation>
    </message>
    <message>
        <source>Opening the scanner...</source>
        <translation>Đang mở máy quét...</translation>
    </message>
    <message>
        <source>Device %1 is open</source>
        <translation>Thiết bị %1 đã mở</translation>
    </message>
    <message>
        <source>Device is Running!
Please finish scanning first.</source>
        <translation>Thiết bị đang chạy!
Vui lòng kết thúc quét trước.</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close?</source>
        <translation>Có ảnh chưa được lưu.
Bạn có chắc muốn đóng không?</translation>
    </message>
    <message>
        <source>Are you sure to close?</source>
        <translation>Bạn có chắc muốn đóng không?</translation>
    </message>
    <message>
        <source>The language switch is successful and takes effect the next time the software is started!</source>
        <translation>Đã chuyển ngôn ngữ, thay đổi có hiệu lực khi khởi động lại phần mềm!</translation>
    </message>
    <message>
        <source>Document missing! It would be deleted or renamed.</source>
        <translation>Thiếu tài liệu! Có thể đã bị xóa hoặc đổi tên.</translation>
    </message>
    <message>
        <source>about %1</source>
        <translation>Giới thiệu %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Phiên bản: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>cache path folder limit:%1</source>
        <translation>Không thể ghi thư mục bộ nhớ đệm: %1</translation>
    </message>
    <message>
        <source>aquireinto folder limit:%1</source>
        <translation>Không thể ghi thư mục đích: %1</translation>
    </message>
    <message>
        <source>error</source>
        <translation>lỗi</translation>
    </message>
    <message>
        <source>Detected that there is less than 1GB of disk space. Do you want to continue?</source>
        <translation>Phát hiện dung lượng đĩa còn dưới 1GB. Bạn có muốn tiếp tục không?</translation>
    </message>
    <message>
        <source>Already exist images in image list.
Do you want to clear?</source>
        <translation>Danh sách ảnh đã có ảnh.
Bạn có muốn xóa không?</translation>
    </message>
    <message>
        <source>Clear, then start scan</source>
        <translation>Xóa rồi quét</translation>
    </message>
    <message>
        <source>Do NOT clear, then start scan</source>
        <translation>Không xóa, quét tiếp</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Device is offline</source>
        <translation>Thiết bị đang ngoại tuyến</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>Mở thất bại</translation>
    </message>
    <message>
        <source>The Device has reached roller life</source>
        <translation>Con lăn của thiết bị đã hết tuổi thọ</translation>
    </message>
    <message>
        <source>confirm operation</source>
        <translation>Xác nhận thao tác</translation>
    </message>
    <message>
        <source>are you sure to clear the roller count?</source>
        <translation>Bạn có chắc muốn xóa bộ đếm con lăn không?</translation>
    </message>
    <message>
        <source>Roller scanned count reset failed.</source>
        <translation>Đặt lại bộ đếm con lăn thất bại.</translation>
    </message>
    <message>
        <source>Roller scanned count has been set to 0.</source>
        <translation>Bộ đếm con lăn đã được đặt về 0.</translation>
    </message>
    <message>
        <source>Page not saved: %1 (%2)</source>
        <translation>Trang chưa được lưu: %1 (%2)</translation>
    </message>
    <message>
        <source>%1 page(s) of this scan could not be saved; see the log.</source>
        <translation>%1 trang của lần quét này không lưu được; xem nhật ký.</translation>
    </message>
    <message>
        <source>This scan is complete. Do you want to continue scanning?</source>
        <translation>Đã quét xong. Bạn có muốn quét tiếp không?</translation>
    </message>
    <message>
        <source>statusBar displayed</source>
        <translation>Hiện thanh trạng thái</translation>
    </message>
    <message>
        <source>statusBar hidden</source>
        <translation>Ẩn thanh trạng thái</translation>
    </message>
    <message>
        <source>toolBar displayed</source>
        <translation>Hiện thanh công cụ</translation>
    </message>
    <message>
        <source>toolBar hidden</source>
        <translation>Ẩn thanh công cụ</translation>
    </message>
    <message>
        <source>thumbnailBar enabled</source>
        <translation>Hiện thanh hình thu nhỏ</translation>
    </message>
    <message>
        <source>thumbnailBar hidden</source>
        <translation>Ẩn thanh hình thu nhỏ</translation>
    </message>
    <message>
        <source>colorInfo enabled</source>
        <translation>Bật thông tin hình ảnh</translation>
    </message>
    <message>
        <source>colorInfo disenabled</source>
        <translation>Tắt thông tin hình ảnh</translation>
    </message>
    <message>
        <source>file lost, remove it?</source>
        <translation>Tệp bị mất; xóa khỏi danh sách?</translation>
    </message>
    <message>
        <source>Automatically save the edited the edited iamge when switching pictures. To cancel, uncheck the menu item: image-&gt; automatically save</source>
        <translation>Tự động lưu ảnh đã chỉnh sửa khi chuyển ảnh. Để hủy, hãy bỏ chọn mục menu: Tự động lưu.</translation>
    </message>
    <message>
        <source>save image doc failed: </source>
        <translation>Lưu ảnh thất bại: </translation>
    </message>
    <message>
        <source>save succeed</source>
        <translation>Lưu thành công</translation>
    </message>
    <message>
        <source>find savePath in thumbnail</source>
        <translation>Tệp đã có trong danh sách hình thu nhỏ; hãy chọn tên khác.</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>Hình ảnh đen trắng</translation>
    </message>
    <message>
        <source>gray</source>
        <translation>256 Cấp độ xám</translation>
    </message>
    <message>
        <source>rgb</source>
        <translation>24 Màu bit</translation>
    </message>
    <message>
        <source>The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was stopped; the sheets not yet scanned are still in the feeder.</source>
        <translation>Ổ đĩa chứa %1 đã đầy: còn trống %2 MB, mỗi trang cần tối đa %3 MB. Quá trình quét đã dừng; các tờ chưa quét vẫn còn trong khay nạp giấy.</translation>
    </message>
    <message>
        <source>The page that could not be stored is shown: save it elsewhere with Save As.</source>
        <translation>Trang không lưu được đang được hiển thị: hãy dùng Lưu thành để lưu nó vào nơi khác.</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Ổ đĩa đầy</translation>
    </message>
    <message>
        <source>Export failed: page %1, file %2 does not exist.</source>
        <translation>Xuất thất bại: trang %1, tệp %2 không tồn tại.</translation>
    </message>
    <message>
        <source>The manual could not be opened; no program for PDF files may be set up.
%1</source>
        <translation>Không mở được sách hướng dẫn; có thể chưa cài đặt chương trình mở tệp PDF.
%1</translation>
    </message>
    <message>
        <source>Text recognition could not start: the pages are stored without text.</source>
        <translation>Không thể bắt đầu nhận dạng văn bản: các trang được lưu không kèm văn bản.</translation>
    </message>
    <message>
        <source>The page shown could not be stored because the disk was full, and no file holds it. Save it elsewhere before it is replaced?</source>
        <translation>Trang đang hiển thị không lưu được vì ổ đĩa đã đầy và không có tệp nào chứa nó. Lưu nó vào nơi khác trước khi bị thay thế?</translation>
    </message>
    <message>
        <source>Do you want to continue scanning?</source>
        <translation>Bạn có muốn tiếp tục quét không?</translation>
    </message>
    <message>
        <source>The scan was cancelled after sheet %1; the sheets not yet scanned are still in the feeder.</source>
        <translation>Đã hủy quét sau tờ %1; các tờ chưa quét vẫn còn trong khay nạp giấy.</translation>
    </message>
    <message>
        <source>The scan stopped: paper jam at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>Đã dừng quét: kẹt giấy ở tờ %1. Chưa nhận được các trang của tờ đó: hãy đặt lại tờ đó cùng các tờ sau nó vào khay nạp giấy.</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Check the pages of that sheet, then put the sheets not yet scanned back into the feeder.</source>
        <translation>Đã dừng quét: phát hiện nạp chồng giấy ở tờ %1. Hãy kiểm tra các trang của tờ đó, rồi đặt lại các tờ chưa quét vào khay nạp giấy.</translation>
    </message>
    <message>
        <source>The document feeder is empty.</source>
        <translation>Khay nạp giấy trống.</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner cover is open.</source>
        <translation>Đã dừng quét: nắp máy quét đang mở.</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner reported the fault %1.</source>
        <translation>Đã dừng quét: máy quét báo lỗi %1.</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Đang quét...</translation>
    </message>
    <message>
        <source>Scan finished: %1 page(s) received</source>
        <translation>Quét xong: đã nhận %1 trang</translation>
    </message>
    <message>
        <source>%1 page(s) of earlier sessions that ended without closing are in the cache folder %2 (%3 MB).</source>
        <translation>Thư mục bộ nhớ đệm %2 có %1 trang của các phiên trước đã kết thúc mà không đóng (%3 MB).</translation>
    </message>
    <message>
        <source>Open them</source>
        <translation>Mở các trang đó</translation>
    </message>
    <message>
        <source>Delete them</source>
        <translation>Xóa các trang đó</translation>
    </message>
    <message>
        <source>Keep them for later</source>
        <translation>Để lại sau</translation>
    </message>
    <message>
        <source>The scan stopped: the page of the double-fed sheet %1 was discarded. Put that sheet back into the feeder with the ones after it.</source>
        <translation>Đã dừng quét: trang của tờ %1 bị nạp chồng giấy đã bị loại bỏ. Hãy đặt lại tờ đó cùng các tờ sau nó vào khay nạp giấy.</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>Đã dừng quét: phát hiện nạp chồng giấy ở tờ %1. Chưa nhận được các trang của tờ đó: hãy đặt lại tờ đó cùng các tờ sau nó vào khay nạp giấy.</translation>
    </message>
</context>
<context>
    <name>DeviceUser</name>
    <message>
        <source>Prompt</source>
        <translation>Lời nhắc</translation>
    </message>
    <message>
        <source>Scanner not found!</source>
        <translation>Không tìm thấy máy quét!</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>Chọn đường dẫn tệp nhật ký</translation>
    </message>
    <message>
        <source>text(*.txt)</source>
        <translation>văn bản(*.txt)</translation>
    </message>
</context>
<context>
    <name>Dialog_AbnormalImage</name>
    <message>
        <source>Dialog</source>
        <translation>Ảnh bất thường</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>Giữ lại</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Loại bỏ</translation>
    </message>
    <message>
        <source>The scanner detected a double feed at sheet %1.</source>
        <translation>Máy quét phát hiện nạp chồng giấy ở tờ %1.</translation>
    </message>
    <message>
        <source>The scanner detected a double feed.</source>
        <translation>Máy quét phát hiện nạp chồng giấy.</translation>
    </message>
    <message>
        <source>This is the front of the pair. Reserve keeps it and the scan goes on; Discard drops it and stops the scan, and the sheets not yet scanned stay in the feeder.</source>
        <translation>Đây là mặt trước của cặp giấy. Giữ lại sẽ giữ trang này và tiếp tục quét; Loại bỏ sẽ bỏ trang này và dừng quét, các tờ chưa quét vẫn nằm trong khay nạp giấy.</translation>
    </message>
</context>
<context>
    <name>Dialog_WaitingOcr</name>
    <message>
        <source>Dialog</source>
        <translation>Hộp thoại</translation>
    </message>
    <message>
        <source>gif</source>
        <translation>gif</translation>
    </message>
    <message>
        <source>text</source>
        <translation>văn bản</translation>
    </message>
    <message>
        <source>Processing ocr...</source>
        <translation>Đang xử lý OCR...</translation>
    </message>
    <message>
        <source>Ocr in progress, please wait...</source>
        <translation>Đang nhận dạng OCR, vui lòng chờ...</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>Dialog_Export</name>
    <message>
        <source>Export</source>
        <translation>Xuất</translation>
    </message>
    <message>
        <source>Page Range</source>
        <translation>Phạm vi trang</translation>
    </message>
    <message>
        <source>Nominate Pages(example:1,3,6 or 3-6)</source>
        <translation>Số trang cụ thể (ví dụ: 1,3,6 hoặc 3-6)</translation>
    </message>
    <message>
        <source>Chosen Pages</source>
        <translation>Các trang đã chọn</translation>
    </message>
    <message>
        <source>All Pages</source>
        <translation>Tất cả các trang</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>Số trang:</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</source>
        <translation>Lưu thành nhiều trang (TIFF/PDF/OFD/GIF/RTF)</translation>
    </message>
    <message>
        <source>Ocr type:</source>
        <translation>Loại OCR:</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>Tùy chọn nén</translation>
    </message>
    <message>
        <source>Input is not valid.
Page range will be 'Chosen Pages'.</source>
        <translation>Dữ liệu nhập không hợp lệ.
Phạm vi trang sẽ là “các trang đã chọn”</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Hỏi</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>Tệp đã tồn tại. Bạn có muốn ghi đè không?</translation>
    </message>
    <message>
        <source>A file name cannot contain the character "%1".</source>
        <translation>Tên tệp không được chứa ký tự "%1".</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Thư mục %1 không tồn tại.</translation>
    </message>
    <message>
        <source>JPG - JPEG / JFIF(*.jpg)</source>
        <translation>JPG - Ảnh JPEG / JFIF(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Ảnh bitmap Windows(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - Đồ họa mạng di động(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable PixMap(*.ppm)</source>
        <translation>PPM - Ảnh điểm ảnh di động(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable GreyMap(*.pgm)</source>
        <translation>PGM - Ảnh xám di động(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable BitMap(*.pbm)</source>
        <translation>PBM - Ảnh bitmap di động(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF bản 6(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - Định dạng tài liệu di động(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - Tài liệu bố cục cố định mở(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - Định dạng trao đổi đồ họa(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - Định dạng tài liệu di động, có chữ nhận dạng(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - Tài liệu bố cục cố định mở, có chữ nhận dạng(*.ofd)</translation>
    </message>
    <message>
        <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
        <translation>OCR-&gt;RTF - Văn bản định dạng RTF(*.rtf)</translation>
    </message>
</context>
<context>
    <name>Dialog_ExportImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>Tiến trình xuất</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Dừng xuất</translation>
    </message>
    <message>
        <source>export succeed</source>
        <translation>Xuất hoàn tất</translation>
    </message>
    <message>
        <source>export failed: </source>
        <translation>Xuất thất bại: </translation>
    </message>
    <message>
        <source>a file to write is one of the pages exported</source>
        <translation>tệp cần ghi là một trong các trang đang xuất</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>tên tệp quá dài</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>Nhắc nhở</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Hỏi</translation>
    </message>
    <message numerus="yes">
        <source>%n of the files to export already exist. Do you want to overwrite them?</source>
        <translation>
            <numerusform>%n tệp cần xuất đã tồn tại. Bạn có muốn ghi đè không?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 files in %2</source>
        <translation>%1 tệp trong %2</translation>
    </message>
    <message>
        <source>The text of these pages could not be recognised; they are in the document without text: %1</source>
        <translation>Không nhận dạng được chữ của các trang này; chúng nằm trong tài liệu mà không có chữ: %1</translation>
    </message>
</context>
<context>
    <name>Dialog_InsertIndex</name>
    <message>
        <source>Insert index selection</source>
        <translation>Chọn vị trí chèn</translation>
    </message>
    <message>
        <source>Insert location</source>
        <translation>Vị trí chèn</translation>
    </message>
    <message>
        <source>Before first page</source>
        <translation>Trước trang đầu tiên</translation>
    </message>
    <message>
        <source>Before current page</source>
        <translation>Trước trang hiện tại</translation>
    </message>
    <message>
        <source>After current page</source>
        <translation>Sau trang hiện tại</translation>
    </message>
    <message>
        <source>After last page</source>
        <translation>Sau trang cuối cùng</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>Dialog_OpenImageIndex</name>
    <message>
        <source>ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Open Page</source>
        <translation>Chuyển đến...</translation>
    </message>
    <message>
        <source>pageIndex:</source>
        <translation>Số trang:</translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotate</name>
    <message>
        <source>ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Multiple rotation</source>
        <translation>Xoay hàng loạt</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Xoay</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>Xoay phải 90°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>Xoay 180°</translation>
    </message>
    <message>
        <source>-90°</source>
        <translation>Xoay trái 90°</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Trang</translation>
    </message>
    <message>
        <source>Current page</source>
        <translation>Trang hiện tại</translation>
    </message>
    <message>
        <source>Selected pages</source>
        <translation>Trang đã chọn</translation>
    </message>
    <message>
        <source>All odd pages</source>
        <translation>Tất cả trang lẻ</translation>
    </message>
    <message>
        <source>All even pages</source>
        <translation>Tất cả trang chẵn</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>Tất cả các trang</translation>
    </message>
    <message>
        <source>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</source>
        <translation>Lưu ý:
Thao tác này sẽ không xoay các tệp có thể chứa nhiều trang.</translation>
    </message>
</context>
<context>
    <name>Dialog_MoveTo</name>
    <message>
        <source>move to</source>
        <translation>Di chuyển đến</translation>
    </message>
    <message>
        <source>target index: </source>
        <translation>Vị trí đích: </translation>
    </message>
</context>
<context>
    <name>Dialog_MultiRotateImageFile</name>
    <message>
        <source>Dialog</source>
        <translation>Tiến trình xoay hàng loạt</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Dừng xoay hàng loạt</translation>
    </message>
    <message>
        <source>operation success</source>
        <translation>Thao tác thành công</translation>
    </message>
    <message>
        <source>multirotate operation failed: </source>
        <translation>Xoay hàng loạt thất bại: </translation>
    </message>
    <message>
        <source>tip</source>
        <translation>Nhắc nhở</translation>
    </message>
</context>
<context>
    <name>Dialog_ImageInfo</name>
    <message>
        <source>Image information</source>
        <translation>Thông tin hình ảnh</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Tệp</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Hình ảnh</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Không có</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File name</source>
        <translation>Tên tệp</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>Đường dẫn tệp</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Kích thước tệp</translation>
    </message>
    <message>
        <source>Creation date/time</source>
        <translation>Thời gian tạo</translation>
    </message>
    <message>
        <source>Modified date/time</source>
        <translation>Thời gian sửa đổi</translation>
    </message>
    <message>
        <source>Accessed date/time</source>
        <translation>Thời gian truy cập</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Định dạng</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Chiều rộng</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Chiều cao</translation>
    </message>
    <message>
        <source>depth</source>
        <translation>Độ sâu</translation>
    </message>
    <message>
        <source>Color model</source>
        <translation>Chế độ màu</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>Điểm ảnh mỗi inch</translation>
    </message>
    <message>
        <source>Print size</source>
        <translation>Kích thước in</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Khung</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Đen trắng</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Thang xám</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Màu</translation>
    </message>
    <message>
        <source>Not supported</source>
        <translation>Không hỗ trợ</translation>
    </message>
</context>
<context>
    <name>FileReplace</name>
    <message>
        <source>The disk holding %1 is full: the file did not fit (%2 MB free).</source>
        <translation>Ổ đĩa chứa %1 đã đầy: tệp không đủ chỗ (còn trống %2 MB).</translation>
    </message>
</context>
</TS>

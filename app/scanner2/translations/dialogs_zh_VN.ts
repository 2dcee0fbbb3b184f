<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's save, cache and scan-to-folder dialogs. -->
<TS version="2.1" language="vi_VN" sourcelanguage="en">
<context>
    <name>Dialog_AquireInto</name>
    <message>
        <source>Batch scanning</source>
        <translation>Quét hàng loạt</translation>
    </message>
    <message>
        <source>configuration scheme management</source>
        <translation>Quản lý lược đồ cấu hình</translation>
    </message>
    <message>
        <source>existing configuration scheme</source>
        <translation>Lược đồ cấu hình hiện có</translation>
    </message>
    <message>
        <source>found scheme</source>
        <translation>Tạo lược đồ</translation>
    </message>
    <message>
        <source>change name</source>
        <translation>Đổi tên</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>delete all configurations</source>
        <translation>Xóa tất cả cấu hình</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lưu</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Khôi phục mặc định</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Thư mục</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>Dùng thư mục con theo ngày hiện tại</translation>
    </message>
    <message>
        <source>Use subfolder based on blank pages</source>
        <translation>Dùng thư mục con theo trang trắng</translation>
    </message>
    <message>
        <source>Use subfolder based on image color type</source>
        <translation>Dùng thư mục con theo loại màu ảnh</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Tên tệp</translation>
    </message>
    <message>
        <source>File name index</source>
        <translation>Chỉ số tên tệp</translation>
    </message>
    <message>
        <source>Start index</source>
        <translation>Chỉ số bắt đầu</translation>
    </message>
    <message>
        <source>Digit(s)</source>
        <translation>Số chữ số</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>e.g. 'Scan001'</source>
        <translation>ví dụ: 'Scan001'</translation>
    </message>
    <message>
        <source>Even and odd pages</source>
        <translation>Trang chẵn và lẻ</translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation>Trang lẻ</translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation>Trang chẵn</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Định dạng</translation>
    </message>
    <message>
        <source>JPG - JPG / JFIF(*.jpg)</source>
        <translation>JPG - JPG / JFIF(*.jpg)</translation>
    </message>
    <message>
        <source>BMP - Windows Bitmap(*.bmp)</source>
        <translation>BMP - Windows Bitmap(*.bmp)</translation>
    </message>
    <message>
        <source>PNG - Portable Network Graphics(*.png)</source>
        <translation>PNG - Portable Network Graphics(*.png)</translation>
    </message>
    <message>
        <source>PPM - Portable Pixmap(*.ppm)</source>
        <translation>PPM - Portable Pixmap(*.ppm)</translation>
    </message>
    <message>
        <source>PGM - Portable Greymap(*.pgm)</source>
        <translation>PGM - Portable Greymap(*.pgm)</translation>
    </message>
    <message>
        <source>PBM - Portable Bitmap(*.pbm)</source>
        <translation>PBM - Portable Bitmap(*.pbm)</translation>
    </message>
    <message>
        <source>TIF - TIFF Revision 6(*.tif)</source>
        <translation>TIF - TIFF Revision 6(*.tif)</translation>
    </message>
    <message>
        <source>PDF - Portable Document Format(*.pdf)</source>
        <translation>PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>GIF - Graphics Interchange Format(*.gif)</source>
        <translation>GIF - Graphics Interchange Format(*.gif)</translation>
    </message>
    <message>
        <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
        <translation>OCR-&gt;PDF - Portable Document Format(*.pdf)</translation>
    </message>
    <message>
        <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
        <translation>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</translation>
    </message>
    <message>
        <source>Compression option</source>
        <translation>Tùy chọn nén</translation>
    </message>
    <message>
        <source>Save as multipages (TIFF/PDF/OFD/GIF)</source>
        <translation>Lưu thành nhiều trang (TIFF/PDF/OFD/GIF)</translation>
    </message>
    <message>
        <source>所有页</source>
        <translation>Tất cả các trang</translation>
    </message>
    <message>
        <source>用户自定义页数</source>
        <translation>Số trang tùy chỉnh</translation>
    </message>
    <message>
        <source>Ok and Scan</source>
        <translation>Đồng ý và quét</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>The configuration scheme already exists</source>
        <translation>Lược đồ cấu hình đã tồn tại</translation>
    </message>
    <message>
        <source>This name can not be used for a configuration scheme</source>
        <translation>Không thể dùng tên này cho lược đồ cấu hình</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>Found scheme</source>
        <translation>Tạo lược đồ</translation>
    </message>
    <message>
        <source>e.g. '%1%2'</source>
        <translation>ví dụ: '%1%2'</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>Duyệt thư mục</translation>
    </message>
    <message>
        <source>default scheme</source>
        <translation>Lược đồ mặc định</translation>
    </message>
</context>
<context>
    <name>Dialog_ClrCache</name>
    <message>
        <source>Dialog</source>
        <translation>Quản lý bộ nhớ đệm</translation>
    </message>
    <message>
        <source>Cache path:</source>
        <translation>Đường dẫn bộ nhớ đệm:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Cache occupied space:</source>
        <translation>Dung lượng bộ nhớ đệm:</translation>
    </message>
    <message>
        <source>Number of files:</source>
        <translation>Số tệp:</translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation>Xóa bộ nhớ đệm</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>A scan is running. Try again when it has finished.</source>
        <translation>Đang quét. Hãy thử lại khi quét xong.</translation>
    </message>
    <message>
        <source>Browse directory</source>
        <translation>Duyệt thư mục</translation>
    </message>
    <message>
        <source>directory can not be empty</source>
        <translation>Thư mục không được để trống</translation>
    </message>
    <message>
        <source>create cachePath failed: </source>
        <translation>Tạo đường dẫn bộ nhớ đệm thất bại: </translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Thông tin</translation>
    </message>
    <message>
        <source>No cached file is available</source>
        <translation>Không có tệp đệm nào</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Câu hỏi</translation>
    </message>
    <message>
        <source>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</source>
        <translation>Cửa sổ chính có tệp tạm, xóa bộ nhớ đệm sẽ xóa tất cả chúng.
 Tiếp tục xóa?</translation>
    </message>
    <message>
        <source>Cache clear successfully.</source>
        <translation>Đã xóa bộ nhớ đệm thành công.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Cảnh báo</translation>
    </message>
    <message>
        <source>Cache clear failed or incompletely clear.</source>
        <translation>Xóa bộ nhớ đệm thất bại hoặc chưa hết.</translation>
    </message>
</context>
<context>
    <name>Dialog_Input</name>
    <message>
        <source>Dialog</source>
        <translation>Nhập</translation>
    </message>
    <message>
        <source>输入：</source>
        <translation>Nhập:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>configuration scheme name change</source>
        <translation>Đổi tên lược đồ cấu hình</translation>
    </message>
    <message>
        <source>tips</source>
        <translation>Gợi ý</translation>
    </message>
    <message>
        <source>The content can not be empty</source>
        <translation>Nội dung không được để trống</translation>
    </message>
</context>
<context>
    <name>Dialog_SaveAs</name>
    <message>
        <source>Save As</source>
        <translation>Lưu thành</translation>
    </message>
    <message>
        <source>Compression Option</source>
        <translation>Tùy chọn nén</translation>
    </message>
    <message>
        <source>Use subfolder based on current date</source>
        <translation>Dùng thư mục con theo ngày hiện tại</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Lưu</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Câu hỏi</translation>
    </message>
    <message>
        <source>The file already exists. Do you want to overwrite it?</source>
        <translation>Tệp đã tồn tại. Bạn có muốn ghi đè không?</translation>
    </message>
    <message>
        <source>A file name cannot contain the character &quot;%1&quot;.</source>
        <translation>Tên tệp không được chứa ký tự &quot;%1&quot;.</translation>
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
    <name>Dialog_WriteSettings</name>
    <message>
        <source>Write Settings</source>
        <translation>Cài đặt ghi</translation>
    </message>
    <message>
        <source>Compression for black&amp;white picture</source>
        <translation>Nén cho ảnh đen trắng</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Không</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>CCITT G4</source>
        <translation>CCITT G4</translation>
    </message>
    <message>
        <source>Compression for color picture</source>
        <translation>Nén cho ảnh màu</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Chất lượng</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Thấp nhất</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Tốt nhất</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Mở</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Lưu</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's editing dialogs: annotation, colour adjustment, side bar and auto-crop options. -->
<TS version="2.1" language="vi_VN" sourcelanguage="en">
<context>
    <name>Dialog_ImageEditor</name>
    <message>
        <source>Dialog_ImageEditor</source>
        <translation>Chỉnh sửa ảnh</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>Hình chữ nhật</translation>
    </message>
    <message>
        <source>rect</source>
        <translation>Hình chữ nhật</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Hình bầu dục</translation>
    </message>
    <message>
        <source>ellipse</source>
        <translation>Hình bầu dục</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Đường thẳng</translation>
    </message>
    <message>
        <source>line</source>
        <translation>Đường thẳng</translation>
    </message>
    <message>
        <source>Arrow</source>
        <translation>Mũi tên</translation>
    </message>
    <message>
        <source>arrow</source>
        <translation>Mũi tên</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>Bút vẽ</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Văn bản</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Văn bản</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Che phủ</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>Che phủ</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Màu:</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Màu</translation>
    </message>
    <message>
        <source>LineWidth</source>
        <translation>Độ rộng nét:</translation>
    </message>
    <message>
        <source>1 pix</source>
        <translation>1 điểm ảnh</translation>
    </message>
    <message>
        <source>3 pix</source>
        <translation>3 điểm ảnh</translation>
    </message>
    <message>
        <source>5 pix</source>
        <translation>5 điểm ảnh</translation>
    </message>
    <message>
        <source>8 pix</source>
        <translation>8 điểm ảnh</translation>
    </message>
    <message>
        <source>TextSize</source>
        <translation>Cỡ chữ:</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>26</source>
        <translation>26</translation>
    </message>
    <message>
        <source>36</source>
        <translation>36</translation>
    </message>
    <message>
        <source>48</source>
        <translation>48</translation>
    </message>
    <message>
        <source>72</source>
        <translation>72</translation>
    </message>
    <message>
        <source>96</source>
        <translation>96</translation>
    </message>
    <message>
        <source>128</source>
        <translation>128</translation>
    </message>
    <message>
        <source>160</source>
        <translation>160</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Hoàn tác</translation>
    </message>
    <message>
        <source>undo</source>
        <translation>Hoàn tác</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Làm lại</translation>
    </message>
    <message>
        <source>redo</source>
        <translation>Làm lại</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>Zoomin</source>
        <translation>Phóng to</translation>
    </message>
    <message>
        <source>zoomin</source>
        <translation>Phóng to</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Vừa cửa sổ</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>Vừa cửa sổ</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>0×0×0 {100%?}</translation>
    </message>
    <message>
        <source>Zoomout</source>
        <translation>Thu nhỏ</translation>
    </message>
    <message>
        <source>zoomout</source>
        <translation>Thu nhỏ</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
<context>
    <name>Dialog_ImgProc_Adjust</name>
    <message>
        <source>Adjust</source>
        <translation>Độ sáng/ tương phản/ gamma</translation>
    </message>
    <message>
        <source>Show preview</source>
        <translation>Hiện xem trước</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Trước khi xử lý</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Sau khi xử lý</translation>
    </message>
    <message>
        <source>Apply to image</source>
        <translation>Áp dụng cho ảnh</translation>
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
        <source>restore default</source>
        <translation>Khôi phục mặc định</translation>
    </message>
</context>
<context>
    <name>Dialog_ImgProc_AutoCrop</name>
    <message>
        <source>Dialog</source>
        <translation>Cắt/ Chỉnh nghiêng/ Xóa viền đen</translation>
    </message>
    <message>
        <source>Auto crop</source>
        <translation>Tự động cắt</translation>
    </message>
    <message>
        <source>Auto correct skew</source>
        <translation>Chỉnh nghiêng</translation>
    </message>
    <message>
        <source>Fill black frame type</source>
        <translation>Cách tô nền</translation>
    </message>
    <message>
        <source>Convex polygon</source>
        <translation>Đa giác lồi</translation>
    </message>
    <message>
        <source>Concave polygon</source>
        <translation>Đa giác lõm</translation>
    </message>
    <message>
        <source>Auto Color</source>
        <translation>Nền tài liệu tự thích ứng</translation>
    </message>
    <message>
        <source>Default Color</source>
        <translation>Trắng</translation>
    </message>
    <message>
        <source>Advanced parameters</source>
        <translation>Cài đặt tham số nâng cao</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Ngưỡng</translation>
    </message>
    <message>
        <source>Anti background noise</source>
        <translation>Chống nhiễu nền</translation>
    </message>
    <message>
        <source>Edge indent</source>
        <translation>Thụt lề cạnh</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Cắt/ Chỉnh nghiêng/ Xóa viền đen</translation>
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
        <source>restore default</source>
        <translation>Khôi phục mặc định</translation>
    </message>
</context>
<context>
    <name>GraphicsScene</name>
    <message>
        <source>SongTi</source>
        <translation>Song</translation>
    </message>
</context>
<context>
    <name>Widget_Imgproc_Base</name>
    <message>
        <source>Form</source>
        <translation></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Độ sáng</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Tương phản</translation>
    </message>
    <message>
        <source>Gamma correction</source>
        <translation>Hiệu chỉnh gamma</translation>
    </message>
</context>
<context>
    <name>Widget_Imgproc_SideBar</name>
    <message>
        <source>Form</source>
        <translation></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Độ sáng</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Tương phản</translation>
    </message>
    <message>
        <source>Gamma correction</source>
        <translation>Hiệu chỉnh gamma</translation>
    </message>
    <message>
        <source>Enhance Text</source>
        <translation>Tăng cường chữ</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>Khôi phục mặc định</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Đồng ý</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Hủy</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_VN">
<context>
    <name>device_values</name>
    <message>
        <source>A3</source>
        <translation>A3</translation>
    </message>
    <message>
        <source>8K</source>
        <translation>8K</translation>
    </message>
    <message>
        <source>A4 landscape</source>
        <translation>A4 ngang</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>B5 landscape</source>
        <translation>B5 ngang</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>16K</source>
        <translation>16K</translation>
    </message>
    <message>
        <source>A5 landscape</source>
        <translation>A5 ngang</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>B6 landscape</source>
        <translation>B6 ngang</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A6 landscape</source>
        <translation>A6 ngang</translation>
    </message>
    <message>
        <source>B6</source>
        <translation>B6</translation>
    </message>
    <message>
        <source>A6</source>
        <translation>A6</translation>
    </message>
    <message>
        <source>Match original size</source>
        <translation>Khớp kích thước gốc</translation>
    </message>
    <message>
        <source>Maximum scan size</source>
        <translation>Kích thước quét tối đa</translation>
    </message>
    <message>
        <source>Maximum scan size with automatic crop</source>
        <translation>Kích thước quét tối đa, tự động cắt</translation>
    </message>
    <message>
        <source>Three-part exam sheet</source>
        <translation>Phiếu thi ba liên</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Letter landscape</source>
        <translation>Letter ngang</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Legal</translation>
    </message>
    <message>
        <source>8K landscape</source>
        <translation>8K ngang</translation>
    </message>
    <message>
        <source>16K landscape</source>
        <translation>16K ngang</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>ngang</translation>
    </message>
    <message>
        <source>Simplex</source>
        <translation>Một mặt</translation>
    </message>
    <message>
        <source>Duplex</source>
        <translation>Hai mặt</translation>
    </message>
    <message>
        <source>Skip blank pages (general)</source>
        <translation>Bỏ qua trang trắng (chung)</translation>
    </message>
    <message>
        <source>Skip blank pages (invoice paper)</source>
        <translation>Bỏ qua trang trắng (giấy hóa đơn)</translation>
    </message>
    <message>
        <source>Folded</source>
        <translation>Gấp đôi</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Màu 24 bit</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Xám 256 mức</translation>
    </message>
    <message>
        <source>Lineart</source>
        <translation>Đen trắng</translation>
    </message>
    <message>
        <source>Automatic colour detection</source>
        <translation>Tự động nhận dạng màu</translation>
    </message>
    <message>
        <source>Colour + grey + black and white</source>
        <translation>Màu + xám + đen trắng</translation>
    </message>
    <message>
        <source>Colour + grey</source>
        <translation>Màu + xám</translation>
    </message>
    <message>
        <source>Colour + black and white</source>
        <translation>Màu + đen trắng</translation>
    </message>
    <message>
        <source>Grey + black and white</source>
        <translation>Xám + đen trắng</translation>
    </message>
    <message>
        <source>No colour drop-out</source>
        <translation>Không loại bỏ màu</translation>
    </message>
    <message>
        <source>Drop red</source>
        <translation>Loại bỏ màu đỏ</translation>
    </message>
    <message>
        <source>Drop green</source>
        <translation>Loại bỏ màu xanh lá</translation>
    </message>
    <message>
        <source>Drop blue</source>
        <translation>Loại bỏ màu xanh dương</translation>
    </message>
    <message>
        <source>Enhance red</source>
        <translation>Tăng cường màu đỏ</translation>
    </message>
    <message>
        <source>Enhance green</source>
        <translation>Tăng cường màu xanh lá</translation>
    </message>
    <message>
        <source>Enhance blue</source>
        <translation>Tăng cường màu xanh dương</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Không</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Làm sắc nét</translation>
    </message>
    <message>
        <source>Sharpen more</source>
        <translation>Làm sắc nét hơn</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Làm mờ</translation>
    </message>
    <message>
        <source>Blur more</source>
        <translation>Làm mờ hơn</translation>
    </message>
    <message>
        <source>Speed first</source>
        <translation>Ưu tiên tốc độ</translation>
    </message>
    <message>
        <source>Quality first</source>
        <translation>Ưu tiên chất lượng</translation>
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
        <source>Continuous scanning</source>
        <translation>Quét liên tục</translation>
    </message>
    <message>
        <source>Scan a given number of sheets</source>
        <translation>Quét số tờ chỉ định</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>90°</source>
        <translation>90°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>-90°</source>
        <translation>-90°</translation>
    </message>
    <message>
        <source>Automatic text orientation°</source>
        <translation>Tự động nhận dạng hướng văn bản°</translation>
    </message>
    <message>
        <source>Discard image and stop scanning</source>
        <translation>Bỏ ảnh và dừng quét</translation>
    </message>
    <message>
        <source>Discard image and continue scanning</source>
        <translation>Bỏ ảnh và tiếp tục quét</translation>
    </message>
    <message>
        <source>Keep image and stop scanning</source>
        <translation>Giữ ảnh và dừng quét</translation>
    </message>
    <message>
        <source>Keep image and continue scanning</source>
        <translation>Giữ ảnh và tiếp tục quét</translation>
    </message>
    <message>
        <source>Fold left to right</source>
        <translation>Gấp trái sang phải</translation>
    </message>
    <message>
        <source>Fold top to bottom</source>
        <translation>Gấp trên xuống dưới</translation>
    </message>
    <message>
        <source>Automatic fold</source>
        <translation>Gấp tự động</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Yếu</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Bình thường</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Mạnh</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>繁體中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Tiếng Việt</source>
        <translation>Tiếng Việt</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Tự động</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Tắt</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 phút</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10 phút</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 phút</translation>
    </message>
    <message>
        <source>60 minutes</source>
        <translation>60 phút</translation>
    </message>
    <message>
        <source>Never sleep</source>
        <translation>Không ngủ</translation>
    </message>
    <message>
        <source>Weaker</source>
        <translation>Yếu hơn</translation>
    </message>
    <message>
        <source>Stronger</source>
        <translation>Mạnh hơn</translation>
    </message>
    <message>
        <source>Keep the image and stop</source>
        <translation>Giữ ảnh và dừng</translation>
    </message>
    <message>
        <source>Discard the image and stop</source>
        <translation>Bỏ ảnh và dừng</translation>
    </message>
    <message>
        <source>Keep image and check</source>
        <translation>Giữ ảnh và kiểm tra</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>device_values</name>
    <message>
        <source>A3</source>
        <translation>A3</translation>
    </message>
    <message>
        <source>8K</source>
        <translation>8开</translation>
    </message>
    <message>
        <source>A4 landscape</source>
        <translation>A4横向</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>B5 landscape</source>
        <translation>B5横向</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>16K</source>
        <translation>16开</translation>
    </message>
    <message>
        <source>A5 landscape</source>
        <translation>A5横向</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>B6 landscape</source>
        <translation>B6横向</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A6 landscape</source>
        <translation>A6横向</translation>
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
        <translation>匹配原始尺寸</translation>
    </message>
    <message>
        <source>Maximum scan size</source>
        <translation>最大扫描尺寸</translation>
    </message>
    <message>
        <source>Maximum scan size with automatic crop</source>
        <translation>最大扫描尺寸自动裁切</translation>
    </message>
    <message>
        <source>Three-part exam sheet</source>
        <translation>三联试卷</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Letter landscape</source>
        <translation>Letter横向</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Legal</translation>
    </message>
    <message>
        <source>8K landscape</source>
        <translation>8开横向</translation>
    </message>
    <message>
        <source>16K landscape</source>
        <translation>16开横向</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Simplex</source>
        <translation>单面</translation>
    </message>
    <message>
        <source>Duplex</source>
        <translation>双面</translation>
    </message>
    <message>
        <source>Skip blank pages (general)</source>
        <translation>跳过空白页（通用）</translation>
    </message>
    <message>
        <source>Skip blank pages (invoice paper)</source>
        <translation>跳过空白页（发票纸）</translation>
    </message>
    <message>
        <source>Folded</source>
        <translation>对折</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>24位彩色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>256级灰度</translation>
    </message>
    <message>
        <source>Lineart</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Automatic colour detection</source>
        <translation>颜色自动识别</translation>
    </message>
    <message>
        <source>Colour + grey + black and white</source>
        <translation>彩色+灰度+黑白</translation>
    </message>
    <message>
        <source>Colour + grey</source>
        <translation>彩色+灰度</translation>
    </message>
    <message>
        <source>Colour + black and white</source>
        <translation>彩色+黑白</translation>
    </message>
    <message>
        <source>Grey + black and white</source>
        <translation>灰度+黑白</translation>
    </message>
    <message>
        <source>No colour drop-out</source>
        <translation>不除色</translation>
    </message>
    <message>
        <source>Drop red</source>
        <translation>除红色</translation>
    </message>
    <message>
        <source>Drop green</source>
        <translation>除绿色</translation>
    </message>
    <message>
        <source>Drop blue</source>
        <translation>除蓝色</translation>
    </message>
    <message>
        <source>Enhance red</source>
        <translation>红色增强</translation>
    </message>
    <message>
        <source>Enhance green</source>
        <translation>绿色增强</translation>
    </message>
    <message>
        <source>Enhance blue</source>
        <translation>蓝色增强</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>锐化</translation>
    </message>
    <message>
        <source>Sharpen more</source>
        <translation>进一步锐化</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Blur more</source>
        <translation>进一步模糊</translation>
    </message>
    <message>
        <source>Speed first</source>
        <translation>速度优先</translation>
    </message>
    <message>
        <source>Quality first</source>
        <translation>画质优先</translation>
    </message>
    <message>
        <source>Convex polygon</source>
        <translation>凸多边形</translation>
    </message>
    <message>
        <source>Concave polygon</source>
        <translation>凹多边形</translation>
    </message>
    <message>
        <source>Continuous scanning</source>
        <translation>连续扫描</translation>
    </message>
    <message>
        <source>Scan a given number of sheets</source>
        <translation>扫描指定张数</translation>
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
        <translation>自动文本方向识别°</translation>
    </message>
    <message>
        <source>Discard image and stop scanning</source>
        <translation>丢弃图像并停止扫描</translation>
    </message>
    <message>
        <source>Discard image and continue scanning</source>
        <translation>丢弃图像但继续扫描</translation>
    </message>
    <message>
        <source>Keep image and stop scanning</source>
        <translation>上传图像并停止扫描</translation>
    </message>
    <message>
        <source>Keep image and continue scanning</source>
        <translation>上传图像并继续扫描</translation>
    </message>
    <message>
        <source>Fold left to right</source>
        <translation>左右对折</translation>
    </message>
    <message>
        <source>Fold top to bottom</source>
        <translation>上下对折</translation>
    </message>
    <message>
        <source>Automatic fold</source>
        <translation>自动对折</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>弱</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>强</translation>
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
        <translation>自动</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5分钟</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10分钟</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30分钟</translation>
    </message>
    <message>
        <source>60 minutes</source>
        <translation>60分钟</translation>
    </message>
    <message>
        <source>Never sleep</source>
        <translation>不休眠</translation>
    </message>
    <message>
        <source>Weaker</source>
        <translation>较弱</translation>
    </message>
    <message>
        <source>Stronger</source>
        <translation>较强</translation>
    </message>
    <message>
        <source>Keep the image and stop</source>
        <translation>上传图片并停止</translation>
    </message>
    <message>
        <source>Discard the image and stop</source>
        <translation>丢弃图片并停止</translation>
    </message>
    <message>
        <source>Keep image and check</source>
        <translation>上传图像并校验</translation>
    </message>
</context>
</TS>

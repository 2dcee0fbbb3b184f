<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>device_values</name>
    <message>
        <source>A3</source>
        <translation>A3</translation>
    </message>
    <message>
        <source>8K</source>
        <translation>8開</translation>
    </message>
    <message>
        <source>A4 landscape</source>
        <translation>A4橫向</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>B5 landscape</source>
        <translation>B5橫向</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>16K</source>
        <translation>16開</translation>
    </message>
    <message>
        <source>A5 landscape</source>
        <translation>A5橫向</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>B6 landscape</source>
        <translation>B6橫向</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A6 landscape</source>
        <translation>A6橫向</translation>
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
        <translation>符合原始尺寸</translation>
    </message>
    <message>
        <source>Maximum scan size</source>
        <translation>最大掃描尺寸</translation>
    </message>
    <message>
        <source>Maximum scan size with automatic crop</source>
        <translation>最大掃描尺寸自動裁切</translation>
    </message>
    <message>
        <source>Three-part exam sheet</source>
        <translation>三聯試卷</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Letter landscape</source>
        <translation>Letter橫向</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Legal</translation>
    </message>
    <message>
        <source>8K landscape</source>
        <translation>8開橫向</translation>
    </message>
    <message>
        <source>16K landscape</source>
        <translation>16開橫向</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>橫向</translation>
    </message>
    <message>
        <source>Simplex</source>
        <translation>單面</translation>
    </message>
    <message>
        <source>Duplex</source>
        <translation>雙面</translation>
    </message>
    <message>
        <source>Skip blank pages (general)</source>
        <translation>跳過空白頁（通用）</translation>
    </message>
    <message>
        <source>Skip blank pages (invoice paper)</source>
        <translation>跳過空白頁（發票紙）</translation>
    </message>
    <message>
        <source>Folded</source>
        <translation>對折</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>24位元彩色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>256階灰階</translation>
    </message>
    <message>
        <source>Lineart</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Automatic colour detection</source>
        <translation>顏色自動識別</translation>
    </message>
    <message>
        <source>Colour + grey + black and white</source>
        <translation>彩色+灰階+黑白</translation>
    </message>
    <message>
        <source>Colour + grey</source>
        <translation>彩色+灰階</translation>
    </message>
    <message>
        <source>Colour + black and white</source>
        <translation>彩色+黑白</translation>
    </message>
    <message>
        <source>Grey + black and white</source>
        <translation>灰階+黑白</translation>
    </message>
    <message>
        <source>No colour drop-out</source>
        <translation>不除色</translation>
    </message>
    <message>
        <source>Drop red</source>
        <translation>除紅色</translation>
    </message>
    <message>
        <source>Drop green</source>
        <translation>除綠色</translation>
    </message>
    <message>
        <source>Drop blue</source>
        <translation>除藍色</translation>
    </message>
    <message>
        <source>Enhance red</source>
        <translation>紅色增強</translation>
    </message>
    <message>
        <source>Enhance green</source>
        <translation>綠色增強</translation>
    </message>
    <message>
        <source>Enhance blue</source>
        <translation>藍色增強</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>銳化</translation>
    </message>
    <message>
        <source>Sharpen more</source>
        <translation>進一步銳化</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Blur more</source>
        <translation>進一步模糊</translation>
    </message>
    <message>
        <source>Speed first</source>
        <translation>速度優先</translation>
    </message>
    <message>
        <source>Quality first</source>
        <translation>畫質優先</translation>
    </message>
    <message>
        <source>Convex polygon</source>
        <translation>凸多邊形</translation>
    </message>
    <message>
        <source>Concave polygon</source>
        <translation>凹多邊形</translation>
    </message>
    <message>
        <source>Continuous scanning</source>
        <translation>連續掃描</translation>
    </message>
    <message>
        <source>Scan a given number of sheets</source>
        <translation>掃描指定張數</translation>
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
        <translation>自動文字方向識別°</translation>
    </message>
    <message>
        <source>Discard image and stop scanning</source>
        <translation>丟棄影像並停止掃描</translation>
    </message>
    <message>
        <source>Discard image and continue scanning</source>
        <translation>丟棄影像但繼續掃描</translation>
    </message>
    <message>
        <source>Keep image and stop scanning</source>
        <translation>上傳影像並停止掃描</translation>
    </message>
    <message>
        <source>Keep image and continue scanning</source>
        <translation>上傳影像並繼續掃描</translation>
    </message>
    <message>
        <source>Fold left to right</source>
        <translation>左右對折</translation>
    </message>
    <message>
        <source>Fold top to bottom</source>
        <translation>上下對折</translation>
    </message>
    <message>
        <source>Automatic fold</source>
        <translation>自動對折</translation>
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
        <translation>強</translation>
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
        <translation>自動</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5分鐘</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10分鐘</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30分鐘</translation>
    </message>
    <message>
        <source>60 minutes</source>
        <translation>60分鐘</translation>
    </message>
    <message>
        <source>Never sleep</source>
        <translation>不休眠</translation>
    </message>
    <message>
        <source>Weaker</source>
        <translation>較弱</translation>
    </message>
    <message>
        <source>Stronger</source>
        <translation>較強</translation>
    </message>
    <message>
        <source>Keep the image and stop</source>
        <translation>上傳圖片並停止</translation>
    </message>
    <message>
        <source>Discard the image and stop</source>
        <translation>丟棄圖片並停止</translation>
    </message>
    <message>
        <source>Keep image and check</source>
        <translation>上傳影像並校驗</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_EN">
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
        <translation>A4 landscape</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>B5 landscape</source>
        <translation>B5 landscape</translation>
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
        <translation>A5 landscape</translation>
    </message>
    <message>
        <source>B5</source>
        <translation>B5</translation>
    </message>
    <message>
        <source>B6 landscape</source>
        <translation>B6 landscape</translation>
    </message>
    <message>
        <source>A5</source>
        <translation>A5</translation>
    </message>
    <message>
        <source>A6 landscape</source>
        <translation>A6 landscape</translation>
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
        <translation>Match original size</translation>
    </message>
    <message>
        <source>Maximum scan size</source>
        <translation>Maximum scan size</translation>
    </message>
    <message>
        <source>Maximum scan size with automatic crop</source>
        <translation>Maximum scan size with automatic crop</translation>
    </message>
    <message>
        <source>Three-part exam sheet</source>
        <translation>Three-part exam sheet</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Letter landscape</source>
        <translation>Letter landscape</translation>
    </message>
    <message>
        <source>Legal</source>
        <translation>Legal</translation>
    </message>
    <message>
        <source>8K landscape</source>
        <translation>8K landscape</translation>
    </message>
    <message>
        <source>16K landscape</source>
        <translation>16K landscape</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>landscape</translation>
    </message>
    <message>
        <source>Simplex</source>
        <translation>Simplex</translation>
    </message>
    <message>
        <source>Duplex</source>
        <translation>Duplex</translation>
    </message>
    <message>
        <source>Skip blank pages (general)</source>
        <translation>Skip blank pages (general)</translation>
    </message>
    <message>
        <source>Skip blank pages (invoice paper)</source>
        <translation>Skip blank pages (invoice paper)</translation>
    </message>
    <message>
        <source>Folded</source>
        <translation>Folded</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Lineart</source>
        <translation>Lineart</translation>
    </message>
    <message>
        <source>Automatic colour detection</source>
        <translation>Automatic colour detection</translation>
    </message>
    <message>
        <source>Colour + grey + black and white</source>
        <translation>Colour + grey + black and white</translation>
    </message>
    <message>
        <source>Colour + grey</source>
        <translation>Colour + grey</translation>
    </message>
    <message>
        <source>Colour + black and white</source>
        <translation>Colour + black and white</translation>
    </message>
    <message>
        <source>Grey + black and white</source>
        <translation>Grey + black and white</translation>
    </message>
    <message>
        <source>No colour drop-out</source>
        <translation>No colour drop-out</translation>
    </message>
    <message>
        <source>Drop red</source>
        <translation>Drop red</translation>
    </message>
    <message>
        <source>Drop green</source>
        <translation>Drop green</translation>
    </message>
    <message>
        <source>Drop blue</source>
        <translation>Drop blue</translation>
    </message>
    <message>
        <source>Enhance red</source>
        <translation>Enhance red</translation>
    </message>
    <message>
        <source>Enhance green</source>
        <translation>Enhance green</translation>
    </message>
    <message>
        <source>Enhance blue</source>
        <translation>Enhance blue</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Sharpen more</source>
        <translation>Sharpen more</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Blur more</source>
        <translation>Blur more</translation>
    </message>
    <message>
        <source>Speed first</source>
        <translation>Speed first</translation>
    </message>
    <message>
        <source>Quality first</source>
        <translation>Quality first</translation>
    </message>
    <message>
        <source>Convex polygon</source>
        <translation>Convex polygon</translation>
    </message>
    <message>
        <source>Concave polygon</source>
        <translation>Concave polygon</translation>
    </message>
    <message>
        <source>Continuous scanning</source>
        <translation>Continuous scanning</translation>
    </message>
    <message>
        <source>Scan a given number of sheets</source>
        <translation>Scan a given number of sheets</translation>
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
        <translation>Automatic text orientation°</translation>
    </message>
    <message>
        <source>Discard image and stop scanning</source>
        <translation>Discard image and stop scanning</translation>
    </message>
    <message>
        <source>Discard image and continue scanning</source>
        <translation>Discard image and continue scanning</translation>
    </message>
    <message>
        <source>Keep image and stop scanning</source>
        <translation>Keep image and stop scanning</translation>
    </message>
    <message>
        <source>Keep image and continue scanning</source>
        <translation>Keep image and continue scanning</translation>
    </message>
    <message>
        <source>Fold left to right</source>
        <translation>Fold left to right</translation>
    </message>
    <message>
        <source>Fold top to bottom</source>
        <translation>Fold top to bottom</translation>
    </message>
    <message>
        <source>Automatic fold</source>
        <translation>Automatic fold</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Strong</source>
        <translation>Strong</translation>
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
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 minutes</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>60 minutes</source>
        <translation>60 minutes</translation>
    </message>
    <message>
        <source>Never sleep</source>
        <translation>Never sleep</translation>
    </message>
    <message>
        <source>Weaker</source>
        <translation>Weaker</translation>
    </message>
    <message>
        <source>Stronger</source>
        <translation>Stronger</translation>
    </message>
    <message>
        <source>Keep the image and stop</source>
        <translation>Keep the image and stop</translation>
    </message>
    <message>
        <source>Discard the image and stop</source>
        <translation>Discard the image and stop</translation>
    </message>
    <message>
        <source>Keep image and check</source>
        <translation>Keep image and check</translation>
    </message>
</context>
</TS>

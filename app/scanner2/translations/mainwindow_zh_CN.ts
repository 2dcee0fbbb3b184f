<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
        <translation>提示</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>多列显示</translation>
    </message>
    <message>
        <source>Move To...</source>
        <translation>移动到...</translation>
    </message>
    <message>
        <source>Insert files</source>
        <translation>插入文件</translation>
    </message>
    <message>
        <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
        <translation>请到“菜单栏-&gt;扫描”中选择设备</translation>
    </message>
    <message>
        <source>Opening the scanner...</source>
        <translation>正在打开扫描仪...</translation>
    </message>
    <message>
        <source>Device %1 is open</source>
        <translation>设备 %1 已打开</translation>
    </message>
    <message>
        <source>Device is Running!
Please finish scanning first.</source>
        <translation>设备正在运行！
请先结束扫描。</translation>
    </message>
    <message>
        <source>There are pictures that have not been saved.
Are you sure to close?</source>
        <translation>有图像尚未保存。
确定要关闭吗？</translation>
    </message>
    <message>
        <source>Are you sure to close?</source>
        <translation>确定要关闭吗？</translation>
    </message>
    <message>
        <source>The language switch is successful and takes effect the next time the software is started!</source>
        <translation>语言切换成功，下次启动软件时生效！</translation>
    </message>
    <message>
        <source>Document missing! It would be deleted or renamed.</source>
        <translation>文档缺失！可能已被删除或重命名。</translation>
    </message>
    <message>
        <source>about %1</source>
        <translation>关于%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;版本：%1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>cache path folder limit:%1</source>
        <translation>缓存文件夹无法写入：%1</translation>
    </message>
    <message>
        <source>aquireinto folder limit:%1</source>
        <translation>目标文件夹无法写入：%1</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Detected that there is less than 1GB of disk space. Do you want to continue?</source>
        <translation>检测到磁盘空间不足1GB，是否继续？</translation>
    </message>
    <message>
        <source>Already exist images in image list.
Do you want to clear?</source>
        <translation>图像列表中已有图像。
是否清空？</translation>
    </message>
    <message>
        <source>Clear, then start scan</source>
        <translation>清空后扫描</translation>
    </message>
    <message>
        <source>Do NOT clear, then start scan</source>
        <translation>不清空，直接扫描</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Device is offline</source>
        <translation>设备已离线</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>打开失败</translation>
    </message>
    <message>
        <source>The Device has reached roller life</source>
        <translation>设备滚轮已达到使用寿命</translation>
    </message>
    <message>
        <source>confirm operation</source>
        <translation>确认操作</translation>
    </message>
    <message>
        <source>are you sure to clear the roller count?</source>
        <translation>确定要清除滚轮计数吗？</translation>
    </message>
    <message>
        <source>Roller scanned count reset failed.</source>
        <translation>滚轮扫描计数清零失败。</translation>
    </message>
    <message>
        <source>Roller scanned count has been set to 0.</source>
        <translation>滚轮扫描计数已清零。</translation>
    </message>
    <message>
        <source>Page not saved: %1 (%2)</source>
        <translation>页面未保存：%1（%2）</translation>
    </message>
    <message>
        <source>%1 page(s) of this scan could not be saved; see the log.</source>
        <translation>本次扫描有 %1 页未能保存，请查看日志。</translation>
    </message>
    <message>
        <source>This scan is complete. Do you want to continue scanning?</source>
        <translation>本次扫描已完成，是否继续扫描？</translation>
    </message>
    <message>
        <source>statusBar displayed</source>
        <translation>显示状态栏</translation>
    </message>
    <message>
        <source>statusBar hidden</source>
        <translation>隐藏状态栏</translation>
    </message>
    <message>
        <source>toolBar displayed</source>
        <translation>显示工具栏</translation>
    </message>
    <message>
        <source>toolBar hidden</source>
        <translation>隐藏工具栏</translation>
    </message>
    <message>
        <source>thumbnailBar enabled</source>
        <translation>显示缩略图栏</translation>
    </message>
    <message>
        <source>thumbnailBar hidden</source>
        <translation>隐藏缩略图栏</translation>
    </message>
    <message>
        <source>colorInfo enabled</source>
        <translation>启用图像信息</translation>
    </message>
    <message>
        <source>colorInfo disenabled</source>
        <translation>禁用图像信息</translation>
    </message>
    <message>
        <source>file lost, remove it?</source>
        <translation>文件丢失，是否移除？</translation>
    </message>
    <message>
        <source>Automatically save the edited the edited iamge when switching pictures. To cancel, uncheck the menu item: image-&gt; automatically save</source>
        <translation>切换图像时自动保存编辑过的图像。如需取消，请取消勾选菜单项：自动保存。</translation>
    </message>
    <message>
        <source>save image doc failed: </source>
        <translation>保存图像失败：</translation>
    </message>
    <message>
        <source>save succeed</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>find savePath in thumbnail</source>
        <translation>该文件已在缩略图列表中，请换一个文件名。</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>gray</source>
        <translation>256级灰度</translation>
    </message>
    <message>
        <source>rgb</source>
        <translation>24位彩色</translation>
    </message>
    <message>
        <source>The disk holding %1 is full: %2 MB free, a page needs up to %3 MB. The scan was stopped; the sheets not yet scanned are still in the feeder.</source>
        <translation>%1 所在的磁盘已满：剩余 %2 MB，一页最多需要 %3 MB。扫描已停止，尚未扫描的纸张仍在进纸器中。</translation>
    </message>
    <message>
        <source>The page that could not be stored is shown: save it elsewhere with Save As.</source>
        <translation>未能保存的页面正在显示：请用“另存为”将其保存到其他位置。</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>Export failed: page %1, file %2 does not exist.</source>
        <translation>导出失败：第 %1 页的文件 %2 不存在。</translation>
    </message>
    <message>
        <source>The manual could not be opened; no program for PDF files may be set up.
%1</source>
        <translation>无法打开使用手册，可能没有设置打开 PDF 文件的程序。
%1</translation>
    </message>
    <message>
        <source>Text recognition could not start: the pages are stored without text.</source>
        <translation>文字识别无法启动：页面将不带文字保存。</translation>
    </message>
    <message>
        <source>The page shown could not be stored because the disk was full, and no file holds it. Save it elsewhere before it is replaced?</source>
        <translation>磁盘已满，显示的页面未能保存，没有任何文件保存它。替换之前要将它另存到别处吗？</translation>
    </message>
    <message>
        <source>Do you want to continue scanning?</source>
        <translation>是否继续扫描？</translation>
    </message>
    <message>
        <source>The scan was cancelled after sheet %1; the sheets not yet scanned are still in the feeder.</source>
        <translation>扫描在第 %1 张纸之后已取消；尚未扫描的纸张仍在进纸器中。</translation>
    </message>
    <message>
        <source>The scan stopped: paper jam at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>扫描已停止：第 %1 张纸卡纸。未收到该张纸的页面：请将这张纸和其后的纸张放回进纸器。</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Check the pages of that sheet, then put the sheets not yet scanned back into the feeder.</source>
        <translation>扫描已停止：第 %1 张纸检测到双张进纸。请检查该张纸的页面，然后将尚未扫描的纸张放回进纸器。</translation>
    </message>
    <message>
        <source>The document feeder is empty.</source>
        <translation>进纸器中没有纸张。</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner cover is open.</source>
        <translation>扫描已停止：扫描仪盖板已打开。</translation>
    </message>
    <message>
        <source>The scan stopped: the scanner reported the fault %1.</source>
        <translation>扫描已停止：扫描仪报告了故障 %1。</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>正在扫描...</translation>
    </message>
    <message>
        <source>Scan finished: %1 page(s) received</source>
        <translation>扫描结束：已收到 %1 页</translation>
    </message>
    <message>
        <source>%1 page(s) of earlier sessions that ended without closing are in the cache folder %2 (%3 MB).</source>
        <translation>缓存文件夹 %2 中有 %1 页来自先前未正常关闭的会话（%3 MB）。</translation>
    </message>
    <message>
        <source>Open them</source>
        <translation>打开这些页面</translation>
    </message>
    <message>
        <source>Delete them</source>
        <translation>删除这些页面</translation>
    </message>
    <message>
        <source>Keep them for later</source>
        <translation>以后再处理</translation>
    </message>
    <message>
        <source>The scan stopped: the page of the double-fed sheet %1 was discarded. Put that sheet back into the feeder with the ones after it.</source>
        <translation>扫描已停止：双张进纸的第 %1 张纸的页面已丢弃。请将这张纸和其后的纸张放回进纸器。</translation>
    </message>
    <message>
        <source>The scan stopped: double feed detected at sheet %1. Its pages were not received: put that sheet back into the feeder with the ones after it.</source>
        <translation>扫描已停止：第 %1 张纸检测到双张进纸。未收到该张纸的页面：请将这张纸和其后的纸张放回进纸器。</translation>
    </message>
</context>
<context>
    <name>DeviceUser</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Scanner not found!</source>
        <translation>未找到扫描仪！</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>选择日志文件路径</translation>
    </message>
    <message>
        <source>text(*.txt)</source>
        <translation>文本(*.txt)</translation>
    </message>
</context>
<context>
    <name>Dialog_AbnormalImage</name>
    <message>
        <source>Dialog</source>
        <translation>异常图像</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>丢弃</translation>
    </message>
    <message>
        <source>The scanner detected a double feed at sheet %1.</source>
        <translation>扫描仪在第 %1 张纸检测到双张进纸。</translation>
    </message>
    <message>
        <source>The scanner detected a double feed.</source>
        <translation>扫描仪检测到双张进纸。</translation>
    </message>
    <message>
        <source>This is the front of the pair. Reserve keeps it and the scan goes on; Discard drops it and stops the scan, and the sheets not yet scanned stay in the feeder.</source>
        <translation>这是这两张纸的正面。“保留”留下这一页并继续扫描；“丢弃”不要这一页并停止扫描，尚未扫描的纸张留在进纸器中。</translation>
    </message>
</context>
<context>
    <name>Dialog_WaitingOcr</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>gif</source>
        <translation>gif</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Processing ocr...</source>
        <translation>正在进行OCR识别...</translation>
    </message>
    <message>
        <source>Ocr in progress, please wait...</source>
        <translation>OCR识别中，请稍候...</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's administrator functions: sign-in, password, logs, upgrade and feedback. -->
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Dialog_Admin</name>
    <message>
        <source>Account sign in</source>
        <translation>账户登录</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账户：</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Type password</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Password incorrect. Please try again.</source>
        <translation>密码错误，请重试。</translation>
    </message>
</context>
<context>
    <name>Dialog_Feedback</name>
    <message>
        <source>Dialog</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>feedback:</source>
        <translation>反馈内容：</translation>
    </message>
    <message>
        <source>contact:</source>
        <translation>联系方式：</translation>
    </message>
    <message>
        <source>submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Please leave your valuable comments and suggestions (required field).</source>
        <translation>请留下您宝贵的意见和建议（必填）。</translation>
    </message>
    <message>
        <source>Please leave your phone number, QQ or email address (required field).</source>
        <translation>请留下您的电话、QQ或邮箱（必填）。</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Comments and suggestions cannot be empty.</source>
        <translation>意见和建议不能为空。</translation>
    </message>
    <message>
        <source>The contact information column cannot be empty.</source>
        <translation>联系方式不能为空。</translation>
    </message>
    <message>
        <source>submit failed.</source>
        <translation>提交失败。</translation>
    </message>
    <message>
        <source>tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>submit succeed.</source>
        <translation>提交成功。</translation>
    </message>
</context>
<context>
    <name>Dialog_LogManager</name>
    <message>
        <source>Dialog</source>
        <translation>日志管理</translation>
    </message>
    <message>
        <source>Directory...</source>
        <translation>目录...</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>文件类型：</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>导出...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Please select file in the list.</source>
        <translation>请在列表中选择文件。</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>选择日志文件路径</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Log files export finished.</source>
        <translation>日志文件导出完成。</translation>
    </message>
    <message>
        <source>Log files export failed (%1).</source>
        <translation>日志文件导出失败（%1）。</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>All log files will be cleared.
Continue to clear?</source>
        <translation>将清除所有日志文件。
是否继续？</translation>
    </message>
    <message>
        <source>All log files cleared.</source>
        <translation>所有日志文件已清除。</translation>
    </message>
    <message>
        <source>Some log files could not be cleared.</source>
        <translation>部分日志文件无法清除。</translation>
    </message>
</context>
<context>
    <name>Dialog_PasswordChange</name>
    <message>
        <source>Change password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Old password:</source>
        <translation>旧密码：</translation>
    </message>
    <message>
        <source>Type old password</source>
        <translation>输入旧密码</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>新密码：</translation>
    </message>
    <message>
        <source>Type new password</source>
        <translation>输入新密码</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>确认新密码：</translation>
    </message>
    <message>
        <source>Retype new password</source>
        <translation>再次输入新密码</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</source>
        <translation>密码只能使用数字、英文字母和特殊字符。
密码长度应为8-20个字符。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Old password incorrect.
Please try again.</source>
        <translation>旧密码错误。
请重试。</translation>
    </message>
    <message>
        <source>New password and confirm password are not matched.
Please make sure the two passwords are the same.</source>
        <translation>新密码与确认密码不一致。
请确保两次输入的密码相同。</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.</source>
        <translation>密码只能使用数字、英文字母和特殊字符。</translation>
    </message>
</context>
<context>
    <name>Dialog_updateProgress</name>
    <message>
        <source>Dialog</source>
        <translation>正在下载安装包...</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>Dialog_upgrade</name>
    <message>
        <source>Dialog</source>
        <translation>在线升级</translation>
    </message>
    <message>
        <source>detect result. versionNum:</source>
        <translation>检测结果。版本号：</translation>
    </message>
    <message>
        <source>upgrade the latest version</source>
        <translation>升级到最新版本</translation>
    </message>
    <message>
        <source>upgrade online</source>
        <translation>在线升级</translation>
    </message>
    <message>
        <source>Discover the new version : </source>
        <translation>发现新版本：</translation>
    </message>
    <message>
        <source> ,the current version is : </source>
        <translation>，当前版本为：</translation>
    </message>
    <message>
        <source>upgrade contents: 
</source>
        <translation>升级内容：
</translation>
    </message>
    <message>
        <source>The current version is the latest!  The current version number is : </source>
        <translation>当前已是最新版本！  当前版本号为：</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Sure to sign out administrator account?</source>
        <translation>确定注销管理员账户吗？</translation>
    </message>
    <message>
        <source>The device does not support this operation</source>
        <translation>设备不支持此操作</translation>
    </message>
    <message>
        <source>start failed!</source>
        <translation>启动失败！</translation>
    </message>
    <message>
        <source>Other versions not available</source>
        <translation>没有其他可用版本</translation>
    </message>
    <message>
        <source>The upgrade package offered by the version service is not usable.</source>
        <translation>版本服务提供的升级包不可用。</translation>
    </message>
    <message>
        <source>The upgrade package could not be downloaded.</source>
        <translation>无法下载升级包。</translation>
    </message>
    <message>
        <source>The downloaded upgrade package is damaged.</source>
        <translation>下载的升级包已损坏。</translation>
    </message>
    <message>
        <source>The upgrade package is not signed by the maker and was not installed.</source>
        <translation>升级包没有厂商签名，未安装。</translation>
    </message>
    <message>
        <source>The configuration folder is not usable: the upgrade cannot be stored.</source>
        <translation>配置文件夹不可用：无法保存升级包。</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts of WexaScan's administrator functions: sign-in, password, logs, upgrade and feedback. -->
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>Dialog_Admin</name>
    <message>
        <source>Account sign in</source>
        <translation>帳戶登入</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>帳戶：</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>管理員</translation>
    </message>
    <message>
        <source>password:</source>
        <translation>密碼：</translation>
    </message>
    <message>
        <source>Type password</source>
        <translation>輸入密碼</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>顯示密碼</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>登入</translation>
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
        <translation>密碼錯誤，請重試。</translation>
    </message>
</context>
<context>
    <name>Dialog_Feedback</name>
    <message>
        <source>Dialog</source>
        <translation>意見回饋</translation>
    </message>
    <message>
        <source>feedback:</source>
        <translation>回饋內容：</translation>
    </message>
    <message>
        <source>contact:</source>
        <translation>聯絡方式：</translation>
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
        <translation>請留下您寶貴的意見和建議（必填）。</translation>
    </message>
    <message>
        <source>Please leave your phone number, QQ or email address (required field).</source>
        <translation>請留下您的電話、QQ或電子郵件（必填）。</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>意見回饋</translation>
    </message>
    <message>
        <source>error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Comments and suggestions cannot be empty.</source>
        <translation>意見和建議不能為空。</translation>
    </message>
    <message>
        <source>The contact information column cannot be empty.</source>
        <translation>聯絡方式不能為空。</translation>
    </message>
    <message>
        <source>submit failed.</source>
        <translation>提交失敗。</translation>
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
        <translation>日誌管理</translation>
    </message>
    <message>
        <source>Directory...</source>
        <translation>目錄...</translation>
    </message>
    <message>
        <source>File Type:</source>
        <translation>檔案類型：</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>匯出...</translation>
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
        <translation>請在清單中選擇檔案。</translation>
    </message>
    <message>
        <source>Select log file path</source>
        <translation>選擇日誌檔案路徑</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>資訊</translation>
    </message>
    <message>
        <source>Log files export finished.</source>
        <translation>日誌檔案匯出完成。</translation>
    </message>
    <message>
        <source>Log files export failed (%1).</source>
        <translation>日誌檔案匯出失敗（%1）。</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>詢問</translation>
    </message>
    <message>
        <source>All log files will be cleared.
Continue to clear?</source>
        <translation>將清除所有日誌檔案。
是否繼續？</translation>
    </message>
    <message>
        <source>All log files cleared.</source>
        <translation>所有日誌檔案已清除。</translation>
    </message>
    <message>
        <source>Some log files could not be cleared.</source>
        <translation>部分日誌檔案無法清除。</translation>
    </message>
</context>
<context>
    <name>Dialog_PasswordChange</name>
    <message>
        <source>Change password</source>
        <translation>變更密碼</translation>
    </message>
    <message>
        <source>Old password:</source>
        <translation>舊密碼：</translation>
    </message>
    <message>
        <source>Type old password</source>
        <translation>輸入舊密碼</translation>
    </message>
    <message>
        <source>New password:</source>
        <translation>新密碼：</translation>
    </message>
    <message>
        <source>Type new password</source>
        <translation>輸入新密碼</translation>
    </message>
    <message>
        <source>Confirm new password:</source>
        <translation>確認新密碼：</translation>
    </message>
    <message>
        <source>Retype new password</source>
        <translation>再次輸入新密碼</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>顯示密碼</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</source>
        <translation>密碼只能使用數字、英文字母和特殊字元。
密碼長度應為8-20個字元。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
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
        <translation>舊密碼錯誤。
請重試。</translation>
    </message>
    <message>
        <source>New password and confirm password are not matched.
Please make sure the two passwords are the same.</source>
        <translation>新密碼與確認密碼不一致。
請確保兩次輸入的密碼相同。</translation>
    </message>
    <message>
        <source>Password only allowed to use numbers, English and special characters.</source>
        <translation>密碼只能使用數字、英文字母和特殊字元。</translation>
    </message>
</context>
<context>
    <name>Dialog_updateProgress</name>
    <message>
        <source>Dialog</source>
        <translation>正在下載安裝包...</translation>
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
        <translation>線上升級</translation>
    </message>
    <message>
        <source>detect result. versionNum:</source>
        <translation>偵測結果。版本號：</translation>
    </message>
    <message>
        <source>upgrade the latest version</source>
        <translation>升級到最新版本</translation>
    </message>
    <message>
        <source>upgrade online</source>
        <translation>線上升級</translation>
    </message>
    <message>
        <source>Discover the new version : </source>
        <translation>發現新版本：</translation>
    </message>
    <message>
        <source> ,the current version is : </source>
        <translation>，目前版本為：</translation>
    </message>
    <message>
        <source>upgrade contents: 
</source>
        <translation>升級內容：
</translation>
    </message>
    <message>
        <source>The current version is the latest!  The current version number is : </source>
        <translation>目前已是最新版本！  目前版本號為：</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Sure to sign out administrator account?</source>
        <translation>確定登出管理員帳戶嗎？</translation>
    </message>
    <message>
        <source>The device does not support this operation</source>
        <translation>裝置不支援此操作</translation>
    </message>
    <message>
        <source>start failed!</source>
        <translation>啟動失敗！</translation>
    </message>
    <message>
        <source>Other versions not available</source>
        <translation>沒有其他可用版本</translation>
    </message>
    <message>
        <source>The upgrade package offered by the version service is not usable.</source>
        <translation>版本服務提供的升級包不可用。</translation>
    </message>
    <message>
        <source>The upgrade package could not be downloaded.</source>
        <translation>無法下載升級包。</translation>
    </message>
    <message>
        <source>The downloaded upgrade package is damaged.</source>
        <translation>下載的升級包已損壞。</translation>
    </message>
    <message>
        <source>The upgrade package is not signed by the maker and was not installed.</source>
        <translation>升級包沒有廠商簽章，未安裝。</translation>
    </message>
    <message>
        <source>The configuration folder is not usable: the upgrade cannot be stored.</source>
        <translation>設定資料夾無法使用：無法儲存升級套件。</translation>
    </message>
</context>
</TS>

; The Windows installer: per user, into %LOCALAPPDATA%\Programs\Gozidar, so no
; administrator is needed and the program can write DB\ beside itself. In
; Persian, with English to choose instead; a licence page, a desktop shortcut
; offered, "run Gozidar now" at the end.
; makensis -DVERSION=1.0 -DSTAGE=<installed folder> -DICON=<icon.ico> -DOUTFILE=<setup.exe> installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define APP "Gozidar"
!define APP_FA "گزیدار"
!define PUBLISHER "Gozidar"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gozidar"
!define APP_KEY "Software\${APP}"

Name "$(name)"
Caption "$(name) ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
ShowInstDetails nevershow
BrandingText "${APP_FA} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_LANGDLL_REGISTRY_ROOT HKCU
!define MUI_LANGDLL_REGISTRY_KEY "${APP_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Language"
!define MUI_LANGDLL_ALLLANGUAGES
!define MUI_FINISHPAGE_RUN "$INSTDIR\gozidar.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(runNow)"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "$(licenseFile)"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one taken where the choice is not asked (/S).
!insertmacro MUI_LANGUAGE "Farsi"
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString name ${LANG_FARSI} "${APP_FA}"
LangString name ${LANG_ENGLISH} "${APP}"
LangString runNow ${LANG_FARSI} "اجرای گزیدار"
LangString runNow ${LANG_ENGLISH} "Run Gozidar now"
LangString program ${LANG_FARSI} "برنامه گزیدار"
LangString program ${LANG_ENGLISH} "Gozidar"
LangString desktop ${LANG_FARSI} "میانبر روی میز کار"
LangString desktop ${LANG_ENGLISH} "Desktop shortcut"
LangString running ${LANG_FARSI} "گزیدار باز است. آن را ببندید و «تلاش دوباره» را بزنید.$\r$\n(داده‌های شما نگه داشته می‌شوند.)"
LangString running ${LANG_ENGLISH} "Gozidar is running. Close it, then press Retry.$\r$\n(Your data are kept.)"
LicenseLangString licenseFile ${LANG_FARSI} "license-fa.txt"
LicenseLangString licenseFile ${LANG_ENGLISH} "license-en.txt"

; Persian unless the voter chose English before, whatever the language of Windows.
Function .onInit
    StrCpy $LANGUAGE ${LANG_FARSI}
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
    !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

; A running copy holds its files: its window is found by its title, and a
; library in use cannot be written. Asks to close it, and gives up with exit
; code 3 rather than leave the old files (under /S at once).
!macro WaitForClosedCopy
    ${Do}
        FindWindow $0 "" "نرم افزار گزیدار"
        ClearErrors
        ${If} $0 = 0
        ${AndIf} ${FileExists} "$INSTDIR\Qt6Core.dll"
            FileOpen $0 "$INSTDIR\Qt6Core.dll" a
            ${IfNot} ${Errors}
                FileClose $0
                StrCpy $0 0
            ${EndIf}
        ${EndIf}
        ${If} $0 = 0
        ${AndIfNot} ${Errors}
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(running)" /SD IDCANCEL IDRETRY +3
        SetErrorLevel 3
        Quit
    ${Loop}
!macroend

Section "!$(program)" SecProgram
    SectionIn RO
    !insertmacro WaitForClosedCopy
    SetOutPath "$INSTDIR"
    ; Everything but the DB folder, which holds the voter's data.
    File /r /x DB "${STAGE}/*.*"
    SetOutPath "$INSTDIR\DB"
    SetOverwrite off
    File "${STAGE}/DB/gozidar.db"
    SetOverwrite on
    ; The introduction text as delivered is replaced by the new one; one the
    ; voter changed (another time than the one recorded) is kept.
    ${If} ${FileExists} "$INSTDIR\DB\text.data"
        GetFileTime "$INSTDIR\DB\text.data" $1 $2
        ReadRegStr $3 HKCU "${APP_KEY}" "DeliveredText"
        ${If} "$1 $2" != $3
            SetOverwrite off
        ${EndIf}
    ${EndIf}
    File "${STAGE}/DB/text.data"
    SetOverwrite on
    GetFileTime "$INSTDIR\DB\text.data" $1 $2
    WriteRegStr HKCU "${APP_KEY}" "DeliveredText" "$1 $2"

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${APP_FA}.lnk" "$INSTDIR\gozidar.exe" "" "$INSTDIR\gozidar.exe" 0 \
        SW_SHOWNORMAL "" "${APP} — نرم افزار گزیدار"
    Delete "$SMPROGRAMS\${APP}.lnk" ; the entry of an earlier version
    WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_FA} (${APP})"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gozidar.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "$(desktop)" SecDesktop
    CreateShortcut "$DESKTOP\${APP_FA}.lnk" "$INSTDIR\gozidar.exe"
SectionEnd
!include "${__FILEDIR__}/association.nsh"

; Removes the program and leaves the database folder DB\ with the voter's data.
Section "Uninstall"
    !insertmacro WaitForClosedCopy
    Delete "$SMPROGRAMS\${APP_FA}.lnk"
    Delete "$DESKTOP\${APP_FA}.lnk"
    Delete "$INSTDIR\gozidar.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\qt.conf"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\licenses"
    RMDir /r "$INSTDIR\translations"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${APP_KEY}"
SectionEnd

; Election files (*.gozidar): the one shipped with this version, beside the
; delivered database, replaced by every install (a start offers it when it is
; newer than the database's election), and the association that opens such a
; file with the program on a double-click, for this user.
!define ELECTION_CLASS "Software\Classes\Gozidar.Election"

Section "-ElectionFiles" SecElectionFiles
    SetOutPath "$INSTDIR\DB"
    SetOverwrite on
    File "${STAGE}/DB/election.gozidar"
    SetOutPath "$INSTDIR"
    WriteRegStr HKCU "Software\Classes\.gozidar" "" "Gozidar.Election"
    WriteRegStr HKCU "${ELECTION_CLASS}" "" "فایل انتخابات گزیدار"
    WriteRegStr HKCU "${ELECTION_CLASS}\DefaultIcon" "" "$INSTDIR\gozidar.exe,0"
    WriteRegStr HKCU "${ELECTION_CLASS}\shell\open\command" "" '"$INSTDIR\gozidar.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "-un.ElectionFiles"
    Delete "$INSTDIR\DB\election.gozidar"
    ReadRegStr $0 HKCU "Software\Classes\.gozidar" ""
    ${If} $0 == "Gozidar.Election"
        DeleteRegKey HKCU "Software\Classes\.gozidar"
    ${EndIf}
    DeleteRegKey HKCU "${ELECTION_CLASS}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

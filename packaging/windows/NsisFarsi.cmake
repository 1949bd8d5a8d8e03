# NSIS's Persian texts (its Farsi.nlf and, for its Modern UI, Farsi.nsh) with
# the spelling mended: the zero-width non-joiners Persian needs («راه‌اندازی»,
# «می‌توانید»), Persian letters for Arabic ones, two slips of the pen. Written
# into OUT_DIR at configure time, and only when they change.
# nsis_farsi(OUT_DIR): OUT_DIR/Farsi.nlf and OUT_DIR/Farsi.nsh.
function(nsis_farsi out_dir)
    find_path(NSIS_LANGUAGE_DIR Farsi.nlf
        PATHS /usr/share/nsis "$ENV{ProgramFiles}/NSIS"
        PATH_SUFFIXES "Contrib/Language files" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT NSIS_LANGUAGE_DIR)
        message(FATAL_ERROR "NSIS's Farsi.nlf is not found: set NSIS_LANGUAGE_DIR")
    endif()
    set(zwnj "‌")
    # Each wrong spelling, then the right one.
    set(mends
        "راه اندازی" "راه${zwnj}اندازی"
        "توافقنامه" "توافق${zwnj}نامه"
        "نیمه تمام" "نیمه${zwnj}تمام"
        "میتوانید" "می${zwnj}توانید"
        "چشم پوشی" "چشم${zwnj}پوشی"
        "به روز" "به${zwnj}روز"
        "لطفا " "لطفاً "
        "قبل ار" "قبل از"
        " ر قبول" " را قبول"
        "حذف$(^NameDA)" "حذف $(^NameDA)"
        "اجرا نباشد.$\\r$\\n" "باز نباشد.$\\r$\\n"
        "حذف خواهد کرد. برای نصب در" "حذف خواهد کرد. برای حذف از"
        "يكي از گزينه هاي نصب را انتخاب كنيد تا توضيحات مربوط به آن را ببينيد."
        "یکی از گزینه${zwnj}های نصب را انتخاب کنید تا توضیحات مربوط به آن را ببینید.")
    foreach(name Farsi.nlf Farsi.nsh)
        file(READ "${NSIS_LANGUAGE_DIR}/${name}" text)
        set(rest ${mends})
        while(rest)
            list(POP_FRONT rest wrong right)
            string(REPLACE "${wrong}" "${right}" text "${text}")
        endwhile()
        file(GENERATE OUTPUT "${out_dir}/${name}" CONTENT "${text}")
    endforeach()
endfunction()

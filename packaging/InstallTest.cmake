# cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P InstallTest.cmake
# The build folder's database gets a user, as when the program is tried there;
# an install into a new folder must carry the delivered database without it,
# and a second install must keep the users of the installed database.
cmake_minimum_required(VERSION 3.21)
function(sql db statement out)
    execute_process(COMMAND sqlite3 ${db} "${statement}" OUTPUT_VARIABLE result RESULT_VARIABLE rc
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "sqlite3 ${db}: ${statement}")
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(install_into prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                    OUTPUT_QUIET RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cmake --install failed")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(used ${BUILD}/DB/gozidar.db)
set(user "Name = 'used in the build folder'")
sql(${used} "INSERT OR IGNORE INTO Users (Name) VALUES ('used in the build folder');" ignored)
install_into(${WORK}/prefix)
sql(${used} "DELETE FROM Users WHERE ${user};" ignored)
set(installed ${WORK}/prefix/DB/gozidar.db)
sql(${installed} "SELECT COUNT(*) FROM Users;" users)
if(NOT users STREQUAL "0")
    message(FATAL_ERROR "The installed database has ${users} users; the delivered one has none")
endif()
sql(${installed} "SELECT COUNT(*) FROM DefaultCriteria;" criteria)
if(criteria STREQUAL "0")
    message(FATAL_ERROR "The installed database lacks the delivered criteria")
endif()

# The election file shipped beside it is the election the delivered database holds.
sql(${WORK}/prefix/DB/election.gozidar "SELECT Made FROM Election;" shipped)
sql(${installed} "SELECT Made FROM Election;" recorded)
if(shipped STREQUAL "" OR NOT shipped STREQUAL recorded)
    message(FATAL_ERROR "The shipped election (${shipped}) is not the delivered database's (${recorded})")
endif()

sql(${installed} "INSERT INTO Users (Name) VALUES ('installed');" ignored)
install_into(${WORK}/prefix)
sql(${installed} "SELECT Name FROM Users;" names)
if(NOT names STREQUAL "installed")
    message(FATAL_ERROR "Installing again lost the installed database's users")
endif()
file(REMOVE_RECURSE ${WORK})

# One case of the zeljs tests:
#   cmake -DCASE=... -DTOOL=zeljs -DEMULATOR=... -DSOURCE_DIR=... -DWORK_DIR=... -P ToolTest.cmake
cmake_minimum_required(VERSION 3.25)

set(example ${SOURCE_DIR}/examples/hello.js)
set(broken ${SOURCE_DIR}/tools/testdata/stray-paren.js)

# Runs the tool with the given arguments (and standard input from `input`, if
# set) into status, out and err.
macro(run_tool)
    set(inputOption "")
    if(input)
        set(inputOption INPUT_FILE ${input})
    endif()
    execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN}
        ${inputOption}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
endmacro()

function(expect what actual expected)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(FATAL_ERROR "${what}:\n  expected [${expected}]\n  got      [${actual}]\nstdout: [${out}]\nstderr: [${err}]")
    endif()
endfunction()

function(expect_contains what actual part)
    string(FIND "${actual}" "${part}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "${what} lacks [${part}]:\n  got [${actual}]\nstdout: [${out}]")
    endif()
endfunction()

if(CASE STREQUAL "ExampleScriptParses")
    run_tool(check ${example})
    expect("status" "${status}" 0)
    expect("stdout" "${out}" "${example}: parsed\n")
    expect("stderr" "${err}" "")

elseif(CASE STREQUAL "StandardInputParses")
    set(input ${example})
    run_tool(check -)
    expect("status" "${status}" 0)
    expect("stdout" "${out}" "-: parsed\n")

elseif(CASE STREQUAL "ScriptLongerThanOnePieceParses")
    # The host hands text over in 4096-byte pieces. Statements of 45 bytes put
    # piece boundaries inside identifiers, numbers and string literals; the
    # engine must leave their start unconsumed and take them whole next time.
    set(script "")
    foreach(index RANGE 1 700)
        string(APPEND script "identifier${index} = \"text ${index}\" + 12345.5;\n")
    endforeach()
    string(APPEND script "// the last line\n")
    set(long ${WORK_DIR}/long-script.js)
    file(WRITE ${long} "${script}")
    run_tool(check ${long})
    expect("status" "${status}" 0)
    expect("stdout" "${out}" "${long}: parsed\n")

elseif(CASE STREQUAL "SyntaxErrorPrintsTheExcerpt")
    run_tool(check ${broken})
    expect("status" "${status}" 1)
    expect("stdout" "${out}" "")
    # The excerpt starts at the line feed before the offending line, as that
    # line is shorter than the 20 bytes the engine steps back.
    expect("stderr" "${err}" "${broken}: syntax error:\ntotal = total + 1);\ndocument.write(total);\n")

elseif(CASE STREQUAL "MissingFileIsAnInputError")
    run_tool(check ${WORK_DIR}/no-such-script.js)
    expect("status" "${status}" 2)
    expect("stdout" "${out}" "")
    expect_contains("stderr" "${err}" "no-such-script.js: cannot open")

elseif(CASE STREQUAL "WrongArgumentsPrintUsage")
    foreach(arguments IN ITEMS "" "check" "run;${example}" "check;${example};${example}")
        run_tool(${arguments})
        expect("status for [${arguments}]" "${status}" 2)
        expect_contains("stderr for [${arguments}]" "${err}" "usage: zeljs check FILE")
    endforeach()

else()
    message(FATAL_ERROR "unknown case ${CASE}")
endif()

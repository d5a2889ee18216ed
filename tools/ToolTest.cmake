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
    # The tool hands text over in pieces of 4096 bytes, so the text it has
    # handed over always ends at a multiple of 4096. Tokens are placed across
    # those ends: an operator (">>>=" taken in two parts is two operators in a
    # row, a syntax error), a string literal, a number and a comment. The engine
    # must leave each one unconsumed and read it whole with the next piece.
    # ("@" stands for the semicolon, which would split a CMake list.)
    set(script "")
    set(statements
        "value >>>= 1@"
        "counts <<= 2@"
        "msg = \"a string literal across two pieces\"@"
        "total = 1234567.25@"
        "/* a comment across two pieces */")
    set(boundary 4096)
    foreach(statement IN LISTS statements)
        string(REPLACE "@" ";" statement "${statement}")
        # A comment line pads the text so that the statement's 10th byte is
        # the first byte of the next piece.
        string(LENGTH "${script}" length)
        math(EXPR padding "${boundary} - 9 - ${length} - 3")
        string(REPEAT "-" ${padding} dashes)
        string(APPEND script "//${dashes}\n${statement}\n")
        math(EXPR boundary "${boundary} + 4096")
    endforeach()
    string(APPEND script "done = true;\n")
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

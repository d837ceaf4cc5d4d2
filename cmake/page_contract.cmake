# The page contract (web/contract.json) as a C++ header: the event, command, argument and shell
# operation names the host shares with the page. Generated when CMake configures; editing the
# JSON file makes the next build configure again. Targets link `imlovar_page_contract` and
# include "page_contract.hpp".
set(IMLOVAR_PAGE_CONTRACT ${CMAKE_SOURCE_DIR}/web/contract.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${IMLOVAR_PAGE_CONTRACT})
file(READ ${IMLOVAR_PAGE_CONTRACT} contract)

# UPPER_SNAKE_CASE of a key.
function(contract_constant_name key out)
  string(TOUPPER "${key}" name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# `inline constexpr` lines for every member of the JSON object at `path...`: KEY = "value".
function(contract_constants out indent)
  set(lines "")
  string(JSON count LENGTH "${contract}" ${ARGN})
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${contract}" ${ARGN} ${i})
      string(JSON value GET "${contract}" ${ARGN} ${key})
      contract_constant_name(${key} name)
      string(APPEND lines "${indent}inline constexpr std::string_view ${name} = \"${value}\";\n")
    endforeach()
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# A section (events or commands) whose members have a "name" and an object of names under
# `names` (the payload or the arguments): KEY = "name" in the section's namespace, and the
# names in a namespace named after the key.
function(contract_section out section names)
  set(text "namespace ${section} {\n")
  string(JSON count LENGTH "${contract}" ${section}s)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${contract}" ${section}s ${i})
    string(JSON value GET "${contract}" ${section}s ${key} name)
    contract_constant_name(${key} name)
    string(APPEND text "inline constexpr std::string_view ${name} = \"${value}\";\n")
    contract_constants(members "" ${section}s ${key} ${names})
    if(members)
      string(APPEND text "namespace ${key} {\n${members}}  // namespace ${key}\n")
    endif()
  endforeach()
  set(${out} "${text}}  // namespace ${section}\n" PARENT_SCOPE)
endfunction()

contract_section(events_text event payload)
contract_section(commands_text command args)
contract_constants(operations_text "" shell_operations)
string(JSON operation_count LENGTH "${contract}" shell_operations)
set(operation_list "")
math(EXPR last "${operation_count} - 1")
foreach(i RANGE ${last})
  string(JSON key MEMBER "${contract}" shell_operations ${i})
  contract_constant_name(${key} name)
  string(APPEND operation_list "    ${name},\n")
endforeach()

set(IMLOVAR_PAGE_CONTRACT_DIR ${CMAKE_BINARY_DIR}/generated/page_contract)
file(WRITE ${IMLOVAR_PAGE_CONTRACT_DIR}/page_contract.hpp.new
"// Generated from web/contract.json by cmake/page_contract.cmake; do not edit.
#pragma once

#include <array>
#include <string_view>

namespace imlovar::page_contract {

${events_text}
${commands_text}
namespace shell_operation {
${operations_text}
inline constexpr std::array<std::string_view, ${operation_count}> ALL = {
${operation_list}};
}  // namespace shell_operation

}  // namespace imlovar::page_contract
")
# Touched only when the text changed, so nothing rebuilds for nothing.
configure_file(${IMLOVAR_PAGE_CONTRACT_DIR}/page_contract.hpp.new
               ${IMLOVAR_PAGE_CONTRACT_DIR}/page_contract.hpp COPYONLY)

add_library(imlovar_page_contract INTERFACE)
target_include_directories(imlovar_page_contract INTERFACE ${IMLOVAR_PAGE_CONTRACT_DIR})

# damtool new, copy and dump on real files: run with -DDAMTOOL=<tool> -DWORK_DIR=<folder>.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run expected_rc)
  execute_process(COMMAND ${DAMTOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "damtool ${ARGN}: exit ${rc}, expected ${expected_rc}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_line text line)
  string(FIND "${text}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing line: ${line}")
  endif()
endfunction()

run(0 new ${WORK_DIR}/new.dam)
run(0 copy ${WORK_DIR}/new.dam ${WORK_DIR}/copy.dam)
file(SHA256 ${WORK_DIR}/new.dam first)
file(SHA256 ${WORK_DIR}/copy.dam second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "copy of a new model differs from it")
endif()
file(SIZE ${WORK_DIR}/new.dam size)
if(NOT size EQUAL 6735)
  message(FATAL_ERROR "new model of ${size} bytes")
endif()

run(0 dump ${WORK_DIR}/copy.dam)
string(FIND "${out}" "NJoints = 0\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "dump does not start with NJoints")
endif()
expect_line("${out}" "Dim.Elev.A = 0")
expect_line("${out}" "Joint.Elev[0] = 0")
expect_line("${out}" "Concrete.fc = 30")
expect_line("${out}" "JointMaterials[0].nom = \"Base joint\"")

run(0 new ${WORK_DIR}/us.dam --us)
run(0 dump ${WORK_DIR}/us.dam)
expect_line("${out}" "unites = 1")
expect_line("${out}" "gravity = 32.18503937007874")

file(WRITE ${WORK_DIR}/bad.dam "this is no dam model")
run(1 copy ${WORK_DIR}/bad.dam ${WORK_DIR}/never.dam)
if(NOT err STREQUAL "Wrong file format!\n")
  message(FATAL_ERROR "refusal printed: ${err}")
endif()
if(EXISTS ${WORK_DIR}/never.dam)
  message(FATAL_ERROR "a refused file was written")
endif()
run(2 copy ${WORK_DIR}/new.dam)
run(2 nonsense)

# A file that cannot be read is named, with the reason.
run(1 copy ${WORK_DIR}/missing.dam ${WORK_DIR}/never.dam)
if(NOT err STREQUAL "Unable to read the file ${WORK_DIR}/missing.dam: No such file or directory\n")
  message(FATAL_ERROR "missing file reported as: ${err}")
endif()
run(1 dump ${WORK_DIR})
if(NOT err STREQUAL "Unable to read the file ${WORK_DIR}: Is a directory\n")
  message(FATAL_ERROR "folder reported as: ${err}")
endif()

# Lift joints are kept highest first: the sample has them so, and a model with its joints lowest
# first (joint 1 at 110 m ... joint 5 at 150 m, the sample otherwise) is read highest first and
# written as the sample is.
run(0 sample ${WORK_DIR}/sample.dam)
run(0 copy ${WORK_DIR}/sample.dam ${WORK_DIR}/sample-copy.dam)
run(0 copy ${CMAKE_CURRENT_LIST_DIR}/data/JointsLowestFirst.dam ${WORK_DIR}/lowest-first.dam)
file(READ ${WORK_DIR}/sample.dam sample HEX)
file(READ ${WORK_DIR}/lowest-first.dam reordered HEX)
if(NOT reordered STREQUAL sample)
  message(FATAL_ERROR "a model with its joints lowest first is not written as the sample")
endif()

# copy writes over a model whose name is no UTF-8 (Latin-1, as an old archive's) by its bytes, and
# dump reads that model: no other name is written.
string(ASCII 201 C9)
string(ASCII 233 E9)
set(latin1 "${WORK_DIR}/latin1/Barrage_${C9}t${E9}.dam")
file(MAKE_DIRECTORY ${WORK_DIR}/latin1)
file(COPY_FILE ${WORK_DIR}/new.dam "${latin1}")
run(0 copy ${WORK_DIR}/sample.dam "${latin1}")
file(GLOB written ${WORK_DIR}/latin1/*)
file(READ "${latin1}" copied HEX)
if(NOT written STREQUAL "${latin1}" OR NOT copied STREQUAL sample)
  message(FATAL_ERROR "copy onto a Latin-1 name wrote: ${written}")
endif()
run(0 dump ${WORK_DIR}/sample.dam)
set(sample_dump "${out}")
run(0 dump "${latin1}")
if(NOT out STREQUAL sample_dump)
  message(FATAL_ERROR "dump of the Latin-1 name read another model")
endif()

# A message shows a name as it is, on one line: a line break, a right-to-left override and a Latin-1
# byte escaped, a backslash doubled, so that no two names look the same.
string(ASCII 226 128 174 rlo)
function(expect_unreadable name shown what)
  run(1 dump "${name}")
  if(NOT err STREQUAL "Unable to read the file ${shown}: No such file or directory\n")
    message(FATAL_ERROR "${what} reported as: ${err}")
  endif()
endfunction()
expect_unreadable("${WORK_DIR}/new
line.dam" "${WORK_DIR}/new\\x0Aline.dam" "a name with a line break")
expect_unreadable("${WORK_DIR}/a${rlo}lmth.dam" "${WORK_DIR}/a\\u202Elmth.dam" "a name with a right-to-left override")
expect_unreadable("${WORK_DIR}/latin1/absent_${C9}t${E9}.dam" "${WORK_DIR}/latin1/absent_\\xC9t\\xE9.dam"
                  "a Latin-1 name")
expect_unreadable("${WORK_DIR}/latin1/absent_\\xC9t\\xE9.dam" "${WORK_DIR}/latin1/absent_\\\\xC9t\\\\xE9.dam"
                  "a name with backslashes")
run(1 copy ${WORK_DIR}/new.dam "${WORK_DIR}/no such
folder/a${rlo}.dam")
string(FIND "${err}" "Cannot write ${WORK_DIR}/no such\\x0Afolder/a\\u202E.dam: " at)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT at EQUAL 0 OR NOT count EQUAL 1 OR err MATCHES "${rlo}")
  message(FATAL_ERROR "a model not written under a name with a line break reported as: ${err}")
endif()

# copy writes a name of 250 bytes, and a model with a second name is seen new by both names.
string(REPEAT "n" 246 long)
run(0 copy ${WORK_DIR}/sample.dam ${WORK_DIR}/${long}.dam)
file(WRITE ${WORK_DIR}/two-names.dam "previous")
file(CREATE_LINK ${WORK_DIR}/two-names.dam ${WORK_DIR}/second-name.dam)
run(0 copy ${WORK_DIR}/sample.dam ${WORK_DIR}/two-names.dam)
file(READ ${WORK_DIR}/second-name.dam second HEX)
if(NOT second STREQUAL sample)
  message(FATAL_ERROR "the second name of a model copied over keeps the old model")
endif()

# Where the tests run as the superuser: as Ben of the group Dams (setpriv), copy over a
# colleague's model in the group's folder keeps its owner, group and permissions, and one into a
# folder he may not write, over his own model, writes it in place; on a full disk (a small tmpfs
# in a mount namespace of its own) copy says why and leaves the file whole.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND unshare --mount true RESULT_VARIABLE no_mounts OUTPUT_QUIET ERROR_QUIET)
if(NOT uid STREQUAL "0" OR NOT no_mounts EQUAL 0)
  message(STATUS "damtool as another user and on a full disk: skipped, it wants the superuser")
  return()
endif()

# as_ben <expected rc> ARGS: damtool run as Ben.
function(as_ben expected_rc)
  execute_process(COMMAND setpriv --reuid=42002 --regid=42002 --groups=42000
                          env XDG_DATA_HOME=${WORK_DIR}/bens-data ${DAMTOOL} ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "damtool ${ARGN} as Ben: exit ${rc}, expected ${expected_rc}\n${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

# expect_file <file> <owner:group:mode> <hex content>
function(expect_file file status content)
  execute_process(COMMAND stat -c %u:%g:%a ${file} OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(READ ${file} bytes HEX)
  if(NOT got STREQUAL status OR NOT bytes STREQUAL content)
    message(FATAL_ERROR "${file}: ${got}, expected ${status}, content as expected: ${bytes} ${content}")
  endif()
endfunction()

foreach(folder group anas bens-data)
  file(MAKE_DIRECTORY ${WORK_DIR}/${folder})
endforeach()
execute_process(COMMAND chown 42002:42002 ${WORK_DIR}/bens-data)   # his data folder
file(WRITE ${WORK_DIR}/group/colleague.dam "previous")
file(WRITE ${WORK_DIR}/anas/his-own.dam "previous")
execute_process(COMMAND chown 42001:42000 ${WORK_DIR}/group ${WORK_DIR}/group/colleague.dam)
execute_process(COMMAND chown 42001:42001 ${WORK_DIR}/anas)
execute_process(COMMAND chown 42002:42002 ${WORK_DIR}/anas/his-own.dam)
execute_process(COMMAND chmod 0775 ${WORK_DIR}/group)
execute_process(COMMAND chmod 0664 ${WORK_DIR}/group/colleague.dam ${WORK_DIR}/anas/his-own.dam)
as_ben(0 copy ${WORK_DIR}/sample.dam ${WORK_DIR}/group/colleague.dam)
expect_file(${WORK_DIR}/group/colleague.dam 42001:42000:664 "${sample}")
as_ben(0 copy ${WORK_DIR}/sample.dam ${WORK_DIR}/anas/his-own.dam)
expect_file(${WORK_DIR}/anas/his-own.dam 42002:42002:664 "${sample}")
as_ben(1 copy ${WORK_DIR}/sample.dam ${WORK_DIR}/anas/new.dam)
if(NOT err STREQUAL "Cannot write ${WORK_DIR}/anas/new.dam: Permission denied. The file is as it was.\n")
  message(FATAL_ERROR "a new model in a folder Ben may not write reported as: ${err}")
endif()

# full_disk <command ...>: runs damtool with the arguments, "{disk}" standing for a small file
# system holding previous.dam (a copy of new.dam) as FILE, filled; then compares FILE with it.
function(full_disk file)
  list(TRANSFORM ARGN REPLACE "{disk}" "${WORK_DIR}/disk")
  file(MAKE_DIRECTORY ${WORK_DIR}/disk)
  execute_process(
    COMMAND unshare --mount sh -c "mount -t tmpfs -o size=64k tmpfs \"$1\" && cp \"$2\" \"$1/$3\" && \
(cat /dev/zero > \"$1/filler\") 2>/dev/null; shift 3; \"$@\"; rc=$?; cmp -s \"$0\" \"${WORK_DIR}/disk/${file}\" || rc=9; exit $rc"
            ${WORK_DIR}/new.dam ${WORK_DIR}/disk ${WORK_DIR}/new.dam ${file} ${DAMTOOL} ${ARGN}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
full_disk(dam.dam copy ${WORK_DIR}/sample.dam {disk}/dam.dam)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "Cannot write ${WORK_DIR}/disk/dam.dam: No space left on device. The file is as it was.\n")
  message(FATAL_ERROR "copy onto a full disk: exit ${rc} (9: the file changed), ${err}")
endif()

# The workbook command the same: as Ben over a colleague's workbook in the group's folder, the
# workbook keeps its owner, group and permissions; on a full disk it says why and leaves the file.
file(WRITE ${WORK_DIR}/group/Input.xlsx "previous")
execute_process(COMMAND chown 42001:42000 ${WORK_DIR}/group/Input.xlsx)
execute_process(COMMAND chmod 0664 ${WORK_DIR}/group/Input.xlsx)
as_ben(0 workbook ${WORK_DIR}/sample.dam input ${WORK_DIR}/group/Input.xlsx)
execute_process(COMMAND stat -c %u:%g:%a ${WORK_DIR}/group/Input.xlsx OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
file(READ ${WORK_DIR}/group/Input.xlsx head LIMIT 2 HEX)
if(NOT got STREQUAL "42001:42000:664" OR NOT head STREQUAL "504b")
  message(FATAL_ERROR "a colleague's workbook written by Ben: ${got}, starting with ${head}")
endif()
full_disk(Input.xlsx workbook ${WORK_DIR}/sample.dam input {disk}/Input.xlsx)
if(NOT rc EQUAL 1 OR NOT err STREQUAL "Cannot write the workbook \"${WORK_DIR}/disk/Input.xlsx\": No space left on device\n")
  message(FATAL_ERROR "workbook onto a full disk: exit ${rc} (9: the file changed), ${err}")
endif()

# A model Ben may not read, and one the disk cannot read (on a btrfs whose checksum of the file's
# data no longer matches), are named with the system's reason.
file(COPY_FILE ${WORK_DIR}/sample.dam ${WORK_DIR}/private.dam)
execute_process(COMMAND chown 42001:42001 ${WORK_DIR}/private.dam)
execute_process(COMMAND chmod 0600 ${WORK_DIR}/private.dam)
as_ben(1 dump ${WORK_DIR}/private.dam)
if(NOT err STREQUAL "Unable to read the file ${WORK_DIR}/private.dam: Permission denied\n")
  message(FATAL_ERROR "a model Ben may not read reported as: ${err}")
endif()
find_program(MKFS_BTRFS mkfs.btrfs PATHS /usr/sbin /sbin)
if(MKFS_BTRFS)
  file(MAKE_DIRECTORY ${WORK_DIR}/btrfs)
  execute_process(
    COMMAND unshare --mount sh -c "{ truncate -s 128M \"$0.img\" && \"$1\" -q \"$0.img\" && \
mount -o loop \"$0.img\" \"$0\" && cp \"$2\" \"$0/dam.dam\" && umount \"$0\"; } >/dev/null 2>&1 || exit 77; \
/usr/bin/python3 -c 'import sys; img = open(sys.argv[1], \"r+b\"); data = img.read(); \
at = data.find(open(sys.argv[2], \"rb\").read()[:256]) + 300; img.seek(at); img.write(bytes([data[at] ^ 255]))' \
\"$0.img\" \"$2\" && mount -o loop \"$0.img\" \"$0\" && { \"$3\" dump \"$0/dam.dam\"; rc=$?; umount \"$0\"; exit $rc; }"
            ${WORK_DIR}/btrfs ${MKFS_BTRFS} ${WORK_DIR}/sample.dam ${DAMTOOL}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  file(REMOVE ${WORK_DIR}/btrfs.img)
  if(rc EQUAL 77)
    message(STATUS "a model the disk cannot read: skipped, no btrfs can be mounted here")
  elseif(NOT rc EQUAL 1 OR NOT err STREQUAL "Unable to read the file ${WORK_DIR}/btrfs/dam.dam: Input/output error\n")
    message(FATAL_ERROR "a model the disk cannot read: exit ${rc}, ${err}")
  endif()
else()
  message(STATUS "a model the disk cannot read: skipped, no mkfs.btrfs")
endif()

# Each workbook written with a temp folder (a small file system) left with 0, 16 or 20 KB: the
# library fails, or packs a part cut short without a word; damtool says the folder is full (after
# the library's own lines, where it has any) and leaves the previous workbook.
file(MAKE_DIRECTORY ${WORK_DIR}/temp)
foreach(kind input loads results)
  foreach(left 0 16 20)
    file(WRITE ${WORK_DIR}/previous.xlsx "previous")
    execute_process(
      COMMAND unshare --mount sh -c "mount -t tmpfs -o size=256k tmpfs \"$0\" && \
dd if=/dev/zero of=\"$0/filler\" bs=1k count=$((256 - $1)) 2>/dev/null; shift; TMPDIR=\"$0\" \"$@\""
              ${WORK_DIR}/temp ${left} ${DAMTOOL} workbook ${WORK_DIR}/sample.dam ${kind} ${WORK_DIR}/previous.xlsx
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    string(REGEX REPLACE "^(\\[ERROR\\][^\n]*\n)+" "" err "${err}")
    file(READ ${WORK_DIR}/previous.xlsx kept)
    if(NOT rc EQUAL 1 OR NOT kept STREQUAL "previous" OR NOT err STREQUAL
       "Cannot write the workbook \"${WORK_DIR}/previous.xlsx\": the temporary folder ${WORK_DIR}/temp/: No space left on device\n")
      message(FATAL_ERROR "the ${kind} workbook with ${left} KB left in the temp folder: exit ${rc}, ${err}")
    endif()
  endforeach()
endforeach()

# zr_embed(target name file): links the bytes of <file> into <target> as the
# symbols zr_res_<name> / zr_res_<name>_end, through the assembler's .incbin,
# so large resources cost nothing at configure time.
function(zr_embed target name file)
  set(asm ${CMAKE_BINARY_DIR}/embed/${name}.S)
  file(WRITE ${asm}.in
"    .section .rodata.zr_res_${name},\"a\"
    .global zr_res_${name}
    .global zr_res_${name}_end
    .balign 16
zr_res_${name}:
    .incbin \"${file}\"
zr_res_${name}_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
  configure_file(${asm}.in ${asm} COPYONLY)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${asm})
endfunction()

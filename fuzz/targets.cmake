# Every fuzz target: the file fuzz/targets/NAME.cpp and the libraries its reader needs.
# A new target is that one file and one line here.
set(VELDRUN_FUZZ_TARGETS
  "mix:veldrun_data"
  "local_mix_database:veldrun_data"
  "ini:veldrun_data"
  "csf:veldrun_data"
  "pal:veldrun_data"
  "pcx:veldrun_data"
  "shp:veldrun_data"
  "vxl:veldrun_data"
  "hva:veldrun_data"
  "tmp:veldrun_data"
  "map:veldrun_data"
  "audio_bank:veldrun_data"
  "wav:veldrun_data"
  "mp3:veldrun_data"
  "mod_archive:veldrun_shell"
)

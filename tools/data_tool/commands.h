// Commands of lumo-data, one module each. Each returns the process exit status.
#pragma once

int cmd_unpack_exe(int argc, char** argv);      // unpack-exe <LUMOn.EXE> <out>
int cmd_export_graphics(int argc, char** argv); // export-graphics <episode dir> <out dir>
int cmd_show_picture(int argc, char** argv);    // show-picture <episode dir> <picture> <out.png>
int cmd_export_sounds(int argc, char** argv);   // export-sounds <episode dir> <rate> <out dir>
int cmd_render_level(int argc, char** argv);    // render-level <episode dir> <level> <out.png>

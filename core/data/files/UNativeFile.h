// The native data file: one dataset exactly as the model holds it, in three
// variants that share one byte stream: plain (".FVM"), block-compressed with
// LZRW1-KH (".FVZ") and zlib-compressed (".zvm"). The stream form and the six
// file operations are members of TListeVariable, defined in UNativeFile.cpp.
//
// The stream (integers little-endian, floats IEEE single precision, texts
// Windows-1252):
//   int32 n (examples), int32 L, L bytes of labels (n length-prefixed texts),
//   int32 p (attributes), then p column records (TDataVar's form, n values).
// The file has no magic number and no version field.
//
// Reading checks every count against what the rest of the data can hold
// before allocating for it; a truncated, foreign or corrupt file of any
// variant raises an EStreamError descendant and never reads out of bounds.
// Writing goes to a temporary file beside the target, renamed over it only
// when complete: a failed save leaves the previous file as it was.
//
// The plain file is read, not mapped into memory: a column's values start at
// any byte offset of the file (the records before them have odd sizes), so
// most columns could not be used in place as floats, and a mapped file that
// another program cuts short would fault on the next access to it. The
// columns and labels are read into large blocks instead (see TLargeArray):
// the records first, each checked against the file's size, then the labels on
// the calling thread while a few threads read the columns' values, each
// straight into its block, so that the system's zeroing of the fresh memory
// and the copies are shared out.
#pragma once

#include <string>
#include <vector>

#include "core/data/model/UListeVariable.h"

namespace varnel {

enum class TNativeVariant { Plain, BlockCompressed, Zlib };

// The variant for a path by its extension in lower case: ".fvz" block-
// compressed, ".zvm" zlib, anything else plain.
TNativeVariant NativeVariantOf(const std::string& path);

// The compressed variants over streams that hold the file's bytes; the file
// operations open the file (or its temporary twin) and call these. Reading
// goes on to the end of the compressed data, so that a file cut short or
// corrupt after the dataset's last byte is an error too.
void LoadBlockCompressed(TListeVariable& dataset, TStream& file);
void SaveBlockCompressed(const TListeVariable& dataset, TStream& file);
void LoadZlibCompressed(TListeVariable& dataset, TStream& file);
void SaveZlibCompressed(const TListeVariable& dataset, TStream& file);

// Reads or writes the variant that the path's extension names.
void LoadNativeFile(TListeVariable& dataset, const std::string& path);
void SaveNativeFile(const TListeVariable& dataset, const std::string& path);

// ---- texts the code page cannot hold --------------------------------------------

// The names and labels of a dataset that a Windows-1252 file (the native and
// older files, delimited text, HTML) cannot hold, each described for the user
// ("attribute name "αβ"", "category "γδ" of attribute "x"", "description of
// attribute "x"", then "label "ω" of example 3"), in dataset order; each
// character the code page lacks would be written as "?". chosen (one "0" or
// "1" per attribute) limits the check to the chosen attributes; "" checks
// all. The example labels count unless labels is false (a file written
// without them).
std::vector<std::string> TextsOutsideCodePage(const TListeVariable& dataset, const std::string& chosen = "",
                                              bool labels = true);

// The warning that names those texts for a save to path (at most a screenful
// of them, then how many more), without the question.
std::string CodePageWarning(const std::string& path, const std::vector<std::string>& texts);
inline constexpr const char* SSaveAnyway = "Save anyway?";

// Before a save of the dataset to a Windows-1252 file: when some of its texts
// cannot be stored, the warning and "Save anyway?" (Yes, No) through the port.
// True when the save may go on.
bool ConfirmCodePageSave(const TListeVariable& dataset, const std::string& path, const std::string& chosen = "",
                         bool labels = true);

// The smallest column record: the fixed fields, an empty category list and no
// value (26 + 1 + 256 + 1 + 1 + 1 + 1 + 4).
inline constexpr int64_t kMinColumnRecord = 291;

}  // namespace varnel

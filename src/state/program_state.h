// The program-wide state: one record, created when the program starts and
// alive until it ends; the shell holds the one instance. Each subsystem
// defines the part it owns in its own folder; the views and dialogs are
// handed the parts they work on, never the whole record.
#pragma once

#include <cstdint>
#include <string>

#include "disasm/decoder_state.h"
#include "exehdr/exe_image.h"
#include "files/block.h"
#include "files/file_access.h"
#include "persist/help.h"
#include "persist/settings.h"
#include "search/search_state.h"
#include "state/bookmarks.h"
#include "state/code_view_state.h"
#include "state/crypt_state.h"
#include "state/page_sizes.h"
#include "state/text_settings.h"
#include "state/view_mode.h"
#include "state/view_positions.h"

namespace vorn {

// Where Ctrl-F10 writes the state and the start reads it (the --fs= option
// names it), and what the settings file wants done after a save.
struct SaveStateSetup {
  std::string name;
  AfterSave after_save = AfterSave::kNothing;
};

struct ProgramState {
  PageSizes pages;
  SaveStateSetup save_state;
  ViewMode view_mode = ViewMode::kText;

  FileAccess files;  // the file list, the open file and its window
  ViewPositions positions;
  Block block;
  std::string block_file_name;  // the file of PutBlk and GetBlk, kept between uses
  CryptState crypt;             // the crypt program of the editors and its file's name
  SearchState search;
  std::int32_t base_offset = 0;  // added to every offset shown
  BaseTable bases;
  Bookmarks bookmarks;
  TextSettings text;
  disasm::DecoderState decoder;  // the 16/32 code size and the decoder's working state
  // The Code view's page layout, its reference table with the marker
  // characters of the settings file, and its jump history.
  CodeViewState code;
  // The open file's map between offsets and load addresses and its names,
  // when it is an ELF or PE file: the Code view shows its branch targets
  // and names through them.
  exehdr::ExeImage exe_image;

  // The help file beside the program, read at the first request.
  std::string help_file_name;
  HelpText help;
};

// What a view works on: the parts of the program state it may read and change.
struct ViewParts {
  FileAccess& files;
  ViewPositions& positions;
  Block& block;
  std::string& block_file_name;
  CryptState& crypt;
  SearchState& search;
  const PageSizes& pages;
  std::int32_t& base_offset;
  BaseTable& bases;
  Bookmarks& bookmarks;
  TextSettings& text;
  SaveStateSetup& save_state;
  // The 16/32 code size: instructions are assembled with it (also into the
  // search pattern) and a save keeps it.
  const disasm::DecoderState& decoder;
};

inline ViewParts ViewPartsOf(ProgramState& state) {
  // clang-format off
  return {state.files,  state.positions,   state.block, state.block_file_name, state.crypt, state.search,
          state.pages,  state.base_offset, state.bases, state.bookmarks,       state.text,  state.save_state,
          state.decoder};
  // clang-format on
}

// The Code view also decodes, and keeps its page layout and jump history.
struct CodeViewParts {
  ViewParts view;
  disasm::DecoderState& decoder;
  CodeViewState& code;
  const exehdr::ExeImage& exe_image;
};

inline CodeViewParts CodeViewPartsOf(ProgramState& state) {
  return {ViewPartsOf(state), state.decoder, state.code, state.exe_image};
}

}  // namespace vorn

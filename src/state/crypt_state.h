// The crypt program of the run and the name of its crypt file, which Store
// and Load offer for editing each time and keep for the whole run.
#pragma once

#include <string>

#include "crypt/crypt_machine.h"
#include "crypt/crypt_program.h"
#include "crypt/crypt_store.h"

namespace vorn {

struct CryptState {
  crypt::CryptProgram program;
  crypt::CryptWalkEnd walk_end;  // where the editors' last walk ended
  std::string file_name{crypt::kDefaultCryptFileName};
};

}  // namespace vorn

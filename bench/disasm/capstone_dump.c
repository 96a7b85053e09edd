/* A disassembly dump over the capstone library, written the way its users
 * write one: every instruction of the file with its offset, mnemonic and
 * operands, one line each. compare_dump.sh builds it and times it beside the
 * other disassemblers.
 *
 *     capstone_dump 16|32|64 FILE
 *
 * Where no instruction decodes, one byte is skipped and shown as "(bad)", so
 * the whole file is covered as the other programs cover it. */
#include <capstone/capstone.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned char* ReadWhole(const char* path, size_t* size) {
  FILE* in = fopen(path, "rb");
  if (in == NULL) return NULL;
  size_t capacity = 1 << 20, used = 0;
  unsigned char* data = malloc(capacity);
  for (size_t n; data != NULL && (n = fread(data + used, 1, capacity - used, in)) > 0;) {
    used += n;
    if (used == capacity) data = realloc(data, capacity *= 2);
  }
  fclose(in);
  *size = used;
  return data;
}

int main(int argc, char** argv) {
  if (argc != 3 || (strcmp(argv[1], "16") != 0 && strcmp(argv[1], "32") != 0 && strcmp(argv[1], "64") != 0)) {
    fputs("usage: capstone_dump 16|32|64 FILE\n", stderr);
    return 2;
  }
  size_t size = 0;
  unsigned char* data = ReadWhole(argv[2], &size);
  if (data == NULL) {
    perror(argv[2]);
    return 1;
  }
  csh handle;
  const cs_mode mode = strcmp(argv[1], "16") == 0 ? CS_MODE_16 : strcmp(argv[1], "32") == 0 ? CS_MODE_32 : CS_MODE_64;
  if (cs_open(CS_ARCH_X86, mode, &handle) != CS_ERR_OK) return 1;
  cs_insn* insn = cs_malloc(handle);
  const uint8_t* code = data;
  size_t left = size;
  uint64_t address = 0;
  while (left > 0) {
    if (cs_disasm_iter(handle, &code, &left, &address, insn)) {
      printf("%08llx: %s %s\n", (unsigned long long)insn->address, insn->mnemonic, insn->op_str);
    } else {
      printf("%08llx: (bad)\n", (unsigned long long)address);
      ++code;
      --left;
      ++address;
    }
  }
  cs_free(insn, 1);
  cs_close(&handle);
  free(data);
  return fflush(stdout) == 0 ? 0 : 1;
}

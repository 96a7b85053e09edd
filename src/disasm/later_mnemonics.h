// The names of the general-purpose and system instructions that came after
// the 80386, and of those of 64-bit code. They are the decoder's alone: the
// assembler's table (mnemonic_table.h) stays as it is. The opcode maps store
// them as selectors from 1000 up (see opcode_map.h).
#pragma once

#include <array>
#include <cstdint>

namespace vorn::disasm {

enum LaterMnemonic : uint16_t {
  kFirstLater = 1000,
  kMovabs = kFirstLater, kMovsxd, kCdqe, kCqo, kCmpsq, kLodsq, kMovsq, kScasq, kStosq, kIretq, kJrcxz,
  kSyscall, kSysretd, kSwapgs, kRdtscp, kCmpxchg, kCmpxchg8b, kCmpxchg16b, kXadd, kBswap,
  kCmovo, kCmovno, kCmovb, kCmovae, kCmove, kCmovne, kCmovbe, kCmova,
  kCmovs, kCmovns, kCmovp, kCmovnp, kCmovl, kCmovge, kCmovle, kCmovg,
  kCpuid, kRdtsc, kRdmsr, kWrmsr, kRdpmc, kUd2, kUd1, kUd0, kNopLong, kEndbr64, kEndbr32, kPause,
  kLfence, kMfence, kSfence, kClflush, kClflushopt, kPrefetchnta, kPrefetcht0, kPrefetcht1, kPrefetcht2,
  kPrefetch, kPrefetchw, kPopcnt, kLzcnt, kTzcnt, kMovbe, kCrc32, kRdrand, kRdseed, kXgetbv, kXsetbv,
  kSysenter, kSysexit, kInvd, kWbinvd, kInvlpg, kRsm, kFxsave, kFxrstor, kLdmxcsr, kStmxcsr, kXsave,
  kXrstor, kXsaveopt, kXsavec, kRdfsbase, kRdgsbase, kWrfsbase, kWrgsbase, kEmms, kMonitor, kMwait,
  kClac, kStac, kXend, kXtest, kRdpkru, kWrpkru, kSysretq, kVmcall, kVmlaunch, kVmresume, kVmxoff,
  kFcmovb, kFcmove, kFcmovbe, kFcmovu, kFcmovnb, kFcmovne, kFcmovnbe, kFcmovnu,
  kFucomi, kFcomi, kFucomip, kFcomip, kFisttp, kVmptrld, kVmptrst, kVmclear, kVmxon, kXrstors, kXsaves, kPrefetchwt1, kXabort, kXbegin, kInt1, kEndOfLater,
};

struct LaterRow {
  LaterMnemonic index;
  const char* name;
};

inline constexpr int kLaterCount = kEndOfLater - kFirstLater;

inline constexpr LaterRow kLaterRows[] = {
    {kMovabs, "movabs"},       {kMovsxd, "movsxd"},         {kCdqe, "cdqe"},
    {kCqo, "cqo"},             {kCmpsq, "cmpsq"},           {kLodsq, "lodsq"},
    {kMovsq, "movsq"},         {kScasq, "scasq"},           {kStosq, "stosq"},
    {kIretq, "iretq"},         {kJrcxz, "jrcxz"},           {kSyscall, "syscall"},
    {kSysretd, "sysretd"},     {kSwapgs, "swapgs"},         {kRdtscp, "rdtscp"},
    {kCmpxchg, "cmpxchg"},     {kCmpxchg8b, "cmpxchg8b"},   {kCmpxchg16b, "cmpxchg16b"},
    {kXadd, "xadd"},           {kBswap, "bswap"},
    {kCmovo, "cmovo"},         {kCmovno, "cmovno"},         {kCmovb, "cmovb"},
    {kCmovae, "cmovae"},       {kCmove, "cmove"},           {kCmovne, "cmovne"},
    {kCmovbe, "cmovbe"},       {kCmova, "cmova"},           {kCmovs, "cmovs"},
    {kCmovns, "cmovns"},       {kCmovp, "cmovp"},           {kCmovnp, "cmovnp"},
    {kCmovl, "cmovl"},         {kCmovge, "cmovge"},         {kCmovle, "cmovle"},
    {kCmovg, "cmovg"},
    {kCpuid, "cpuid"},         {kRdtsc, "rdtsc"},           {kRdmsr, "rdmsr"},
    {kWrmsr, "wrmsr"},         {kRdpmc, "rdpmc"},           {kUd2, "ud2"},
    {kUd1, "ud1"},             {kUd0, "ud0"},               {kNopLong, "nop"},
    {kEndbr64, "endbr64"},     {kEndbr32, "endbr32"},       {kPause, "pause"},
    {kLfence, "lfence"},       {kMfence, "mfence"},         {kSfence, "sfence"},
    {kClflush, "clflush"},     {kClflushopt, "clflushopt"}, {kPrefetchnta, "prefetchnta"},
    {kPrefetcht0, "prefetcht0"}, {kPrefetcht1, "prefetcht1"}, {kPrefetcht2, "prefetcht2"},
    {kPrefetch, "prefetch"},   {kPrefetchw, "prefetchw"},   {kPopcnt, "popcnt"},
    {kLzcnt, "lzcnt"},         {kTzcnt, "tzcnt"},           {kMovbe, "movbe"},
    {kCrc32, "crc32"},         {kRdrand, "rdrand"},         {kRdseed, "rdseed"},
    {kXgetbv, "xgetbv"},       {kXsetbv, "xsetbv"},         {kSysenter, "sysenter"},
    {kSysexit, "sysexit"},     {kInvd, "invd"},             {kWbinvd, "wbinvd"},
    {kInvlpg, "invlpg"},       {kRsm, "rsm"},               {kFxsave, "fxsave"},
    {kFxrstor, "fxrstor"},     {kLdmxcsr, "ldmxcsr"},       {kStmxcsr, "stmxcsr"},
    {kXsave, "xsave"},         {kXrstor, "xrstor"},         {kXsaveopt, "xsaveopt"},
    {kXsavec, "xsavec"},       {kRdfsbase, "rdfsbase"},     {kRdgsbase, "rdgsbase"},
    {kWrfsbase, "wrfsbase"},   {kWrgsbase, "wrgsbase"},     {kEmms, "emms"},
    {kMonitor, "monitor"},     {kMwait, "mwait"},           {kClac, "clac"},
    {kStac, "stac"},           {kXend, "xend"},             {kXtest, "xtest"},
    {kRdpkru, "rdpkru"},       {kWrpkru, "wrpkru"},         {kSysretq, "sysretq"},
    {kVmcall, "vmcall"},       {kVmlaunch, "vmlaunch"},     {kVmresume, "vmresume"},
    {kVmxoff, "vmxoff"},
    {kFcmovb, "fcmovb"},       {kFcmove, "fcmove"},         {kFcmovbe, "fcmovbe"},
    {kFcmovu, "fcmovu"},       {kFcmovnb, "fcmovnb"},       {kFcmovne, "fcmovne"},
    {kFcmovnbe, "fcmovnbe"},   {kFcmovnu, "fcmovnu"},       {kFucomi, "fucomi"},
    {kFcomi, "fcomi"},         {kFucomip, "fucomip"},       {kFcomip, "fcomip"},
    {kFisttp, "fisttp"},       {kVmptrld, "vmptrld"},       {kVmptrst, "vmptrst"},
    {kVmclear, "vmclear"},     {kVmxon, "vmxon"},           {kXrstors, "xrstors"},
    {kXsaves, "xsaves"},       {kPrefetchwt1, "prefetchwt1"}, {kXabort, "xabort"},
    {kXbegin, "xbegin"},       {kInt1, "int1"},
};
static_assert(std::size(kLaterRows) == kLaterCount);

consteval bool LaterRowsMatchIndices() {
  for (int i = 0; i < kLaterCount; ++i) {
    if (kLaterRows[i].index != kFirstLater + i) return false;
  }
  return true;
}
static_assert(LaterRowsMatchIndices());

inline constexpr const char* LaterName(int index) { return kLaterRows[index - kFirstLater].name; }

}  // namespace vorn::disasm

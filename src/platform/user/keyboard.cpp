// The keyboard as the thread reads it: which of Shift and Alt were held for the key
// message last taken from the queue (GetKeyState), and the key that types a character
// on a US keyboard, for reports that give only the character.
#include <cctype>

#include "platform/user/internal.h"
#include "platform/user/queue.h"

namespace rd::user {
namespace {

KeyModifiers current;

}  // namespace

void setKeyModifiers(KeyModifiers held) { current = held; }

CharacterKey keyOfCharacter(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u == VK_BACK || u == VK_TAB || u == VK_RETURN || u == VK_ESCAPE || u == ' ') return {u, false};
  if (std::isalpha(u) && u < 0x80) return {static_cast<UINT>(std::toupper(u)), std::isupper(u) != 0};
  if (std::isdigit(u)) return {u, false};
  // The keys of the punctuation, unshifted then shifted; the digits' shifted signs.
  static const struct {
    UINT vk;
    char plain, shifted;
  } keys[] = {{VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
              {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
              {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},    {VK_OEM_5, '\\', '|'},
              {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'}};
  for (const auto& k : keys)
    if (c == k.plain || c == k.shifted) return {k.vk, c == k.shifted};
  static const char digitSigns[] = ")!@#$%^&*(";
  for (int d = 0; d < 10; ++d)
    if (c == digitSigns[d]) return {static_cast<UINT>('0' + d), true};
  return {0, false};  // a letter of another keyboard: the character alone tells it
}

}  // namespace rd::user

SHORT GetKeyState(int vk) {
  using rd::user::current;
  bool down = (vk == static_cast<int>(VK_SHIFT) && current.shift) || (vk == static_cast<int>(VK_MENU) && current.alt);
  return static_cast<SHORT>(down ? 0x8000 : 0);
}

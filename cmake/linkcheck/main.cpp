// The program of a link check: it holds nothing itself, so that linking it with the whole
// of one library and that library's declared dependencies fails on any symbol the library
// takes from a library it does not declare.
int main() { return 0; }

// A header beside cmake/macos/include's for the self-test (tests/macho/
// comment-only.txt): it declares one function and names another only here, in a
// comment: PlantedInComment(void), which it does not declare.
int PlantedDeclared(void);

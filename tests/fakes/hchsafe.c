/* A stand-in security library for tests: answers with the number in
 * HCHSAFE_RESULT and appends each report's three strings to HCHSAFE_LOG. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((visibility("default"))) int GetSessionId(char* session, char* unused)
{
    (void)unused;
    strcpy(session, "fake-session");
    return 0;
}

__attribute__((visibility("default"))) int SyncReportActionV2(const char* ati, const char* key, const char* action)
{
    const char* log = getenv("HCHSAFE_LOG");
    if (log) {
        FILE* f = fopen(log, "a");
        if (f) {
            fprintf(f, "%s|%s|%s\n", ati, key, action);
            fclose(f);
        }
    }
    const char* result = getenv("HCHSAFE_RESULT");
    return result ? atoi(result) : 0;
}

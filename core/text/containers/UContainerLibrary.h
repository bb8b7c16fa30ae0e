// The container library's start-up: the message table, the streamable
// classes with their readers and writers, and the comparison and hash
// functions by name. Every program runs it once before its window opens.
#pragma once

namespace varnel::text {

// Idempotent; the registries live until the program exits.
void RegisterContainerLibrary();

}  // namespace varnel::text

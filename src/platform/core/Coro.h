#pragma once
// The one place that names the coroutine library: libc++ 13 (the browser
// build) only has it under <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(TR_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif

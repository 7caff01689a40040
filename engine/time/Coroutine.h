#pragma once
// The coroutine types under one name, `ft::coro`: the standard header where the library has it,
// else its earlier experimental form (the browser build's library predates <coroutine>).
#if __has_include(<coroutine>)
#include <coroutine>
namespace ft::coro
{
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace ft::coro
#else
#include <experimental/coroutine>
namespace ft::coro
{
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace ft::coro
#endif

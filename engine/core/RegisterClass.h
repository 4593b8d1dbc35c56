#pragma once
// Registers a component class under its own name with its editor fields, each field named once:
//   ST_REGISTER(TvRemote, _button, _battery).Method("HideCue", &TvRemote::HideCue);
// stands for
//   ClassRegistry::Get().Add<TvRemote>("TvRemote").Field("_button", &TvRemote::_button).Field("_battery",
//   ...)
// so the data name is the member's name and cannot drift from it. Methods stay explicit; a field whose data
// name differs from its member uses .Field("name", &C::member); .Order(n) sets the execution order.
#include "engine/core/Registry.h"

#define ST_REGISTER(C, ...) \
    ::st::ClassRegistry::Get().Add<C>(#C) __VA_OPT__(ST_REGISTER_EXPAND(ST_REGISTER_FIELD(C, __VA_ARGS__)))

// One .Field per name, by rescanning: up to 256 fields.
#define ST_REGISTER_FIELD(C, member, ...) \
    .Field(#member, &C::member) __VA_OPT__(ST_REGISTER_FIELD_AGAIN ST_REGISTER_PARENS(C, __VA_ARGS__))
#define ST_REGISTER_PARENS ()
#define ST_REGISTER_FIELD_AGAIN() ST_REGISTER_FIELD
#define ST_REGISTER_EXPAND(...) \
    ST_REGISTER_EXPAND3(ST_REGISTER_EXPAND3(ST_REGISTER_EXPAND3(ST_REGISTER_EXPAND3(__VA_ARGS__))))
#define ST_REGISTER_EXPAND3(...) \
    ST_REGISTER_EXPAND2(ST_REGISTER_EXPAND2(ST_REGISTER_EXPAND2(ST_REGISTER_EXPAND2(__VA_ARGS__))))
#define ST_REGISTER_EXPAND2(...) \
    ST_REGISTER_EXPAND1(ST_REGISTER_EXPAND1(ST_REGISTER_EXPAND1(ST_REGISTER_EXPAND1(__VA_ARGS__))))
#define ST_REGISTER_EXPAND1(...) __VA_ARGS__

#pragma once
// Registers every game component class with the engine; safe to call more than once.
void RegisterGameClasses();

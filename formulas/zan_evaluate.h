// zanEvaluate: the formula interpreter of rename formulas and picture captions. It compiles
// the text of a formula (one expression) or of a whole program of the formula language
// (statements, loops, arrays, Functions and Subs) into a flat array of code records in
// postfix order, and holds everything a run of that code needs: the procedure table with its
// declarations, the labels, the value stack and the call frames with their block and For
// records.
//
// Formulas come from settings and from configuration files that people exchange, so every
// compile ends in finite time with either code or one recorded compile error: nothing is
// thrown out of Expression or Program, the source length and the nesting depth are bounded,
// and every literal that does not read is a compile error. Errors of the run-time routines
// are thrown as platform::rt::RuntimeError carrying the interpreter's number and message.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formulas/formula_services.h"
#include "formulas/token_codes.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

// Bounds on untrusted formulas. A compile beyond the first two fails with a compile error;
// a run routine beyond the others fails with a run error (28 "Out of stack space" for the
// value stack and the call depth, 7 "Out of memory" for an array).
inline constexpr std::int32_t Formula_Max_Source_Length = 65536;
inline constexpr std::int32_t Formula_Max_Nesting = 256;
inline constexpr std::size_t Formula_Max_Value_Stack = 100000;
inline constexpr std::int32_t Formula_Max_Call_Depth = 1000;
inline constexpr std::int64_t Formula_Max_Array_Elements = 1000000;
// A text longer than this many bytes (UTF-8) is never made: 14 "Out of string space".
inline constexpr std::size_t Formula_Max_String_Bytes = std::size_t{4} << 20;
// The work one run may do, counted in code words: every code word counts one, and a word
// that makes or copies a value counts one more per 16 bytes of text and per array element
// in it, a pattern search one more per 64 steps of text times pattern, so a loop that
// builds large values meets the budget as soon as a long plain loop does. A run beyond it
// ends with Run_Error_Limit_Exceeded.
inline constexpr std::int64_t Formula_Run_Budget = 10000000;
// From this code word of a call on, the message pump runs after every code word.
inline constexpr std::int64_t Formula_Pump_Threshold = 10000;

// Run errors of the interpreter.
inline constexpr std::int32_t Run_Error_Stack_Underflow = 32769;
inline constexpr std::int32_t Run_Error_Not_An_Array = 32770;
inline constexpr std::int32_t Run_Error_Array_Index_Invalid = 32771;
inline constexpr std::int32_t Run_Error_Invalid_Array_Assignment = 32772;
inline constexpr std::int32_t Run_Error_Unknown_Constant = 32773;
inline constexpr std::int32_t Run_Error_Unknown_Variable = 32774;
inline constexpr std::int32_t Run_Error_Uninitialized_Variable = 32775;
inline constexpr std::int32_t Run_Error_Undimensioned_Variable = 32776;
inline constexpr std::int32_t Run_Error_Resource_Allocation = 32777;
inline constexpr std::int32_t Run_Error_Execution_Engine = 32778;
inline constexpr std::int32_t Run_Error_Limit_Exceeded = 32779;

// The message of a run error number: the interpreter's own for 32769 to 32779, the runtime's
// standard text otherwise.
std::string Run_Error_Text(std::int32_t number);

// One compiled instruction, and one entry of the operator stack.
struct Code_Record {
  std::uint32_t Code = 0;
  platform::rt::Variant Operand;
  std::int32_t Position = 0;  // 1-based character position of the token it came from
};

// One compiled source statement: where its first token starts and its first code address.
struct Statement_Mark {
  std::int32_t Source_Position = 0;
  std::int32_t Code_Address = 0;
};

struct Label_Entry {
  std::string Name;
  std::int32_t Address = 0;  // 0 while the label is declared but not placed
};

struct Named_Value {
  std::string Name;
  platform::rt::Variant Value;
};

// Passing kinds of parameters (argument kinds of token_codes.h).
inline constexpr std::uint32_t Parameter_By_Value = 0x00100000;
inline constexpr std::uint32_t Parameter_By_Reference = 0x00110000;
inline constexpr std::uint32_t Parameter_Optional = 0;
inline constexpr std::uint32_t Parameter_Optional_Default = 0x00003000;

struct Parameter_Entry {
  std::string Name;
  std::uint32_t Passing_Kind = Parameter_By_Value;
  platform::rt::Variant Default_Value = platform::rt::Long{1};
};

inline constexpr std::int32_t Static_Flag = 0x10000;
inline constexpr std::int32_t Prompted_Flag = 0x20000;

struct Variable_Entry {
  std::string Name;
  platform::rt::Variant Value;
  std::int32_t Array_Marker = 0;  // 1 after Dim name() or an Array list; ReDim: dimensions
  std::int32_t Flags = 0;
};

// A Function or Sub; entry 0 of the procedure table is the main program "@Main".
struct Procedure_Entry {
  std::string Name;
  std::uint32_t Scope = 0;  // word code of Public or Private; 0 for a name only called
  std::uint32_t Kind = 0;   // word code of Function or Sub; 0 for a name only called
  std::vector<Parameter_Entry> Parameters;
  std::int32_t Entry_Address = -1;
  std::int32_t Exit_Address = -1;
  std::vector<Named_Value> Constants;     // sorted by name, case-blind
  std::vector<Variable_Entry> Variables;  // sorted by name, case-blind
  std::vector<Named_Value> Host_Values;   // main program only, in order of first addition
};

// An open Do or For loop, or a procedure's own exit (the base record). A loop's code lies
// between its Block_Enter and its exit address, which is its Block_Leave.
struct Block_Record {
  std::uint32_t Kind = 0;  // word code of Do, For or Function
  std::int32_t Exit_Address = 0;
  std::int32_t Enter_Address = 0;  // address of the Block_Enter that opened it
};

// A running For loop, tied to its loop by the loop's exit address.
struct For_Record {
  std::string Counter_Name;
  platform::rt::Variant Counter_Value;
  platform::rt::Variant Limit;
  platform::rt::Variant Step;
  std::int32_t Loop = 0;
};

struct Call_Frame {
  std::int32_t Procedure_Index = 0;
  platform::rt::Variant Result;
  std::int32_t Return_Address = 0;
  std::vector<Variable_Entry> Variables;  // sorted by name, case-blind
  bool Has_Base_Block = false;            // frame 0 has none
  Block_Record Base_Block;
  std::vector<Block_Record> Blocks;  // the open loops, innermost last
  std::vector<For_Record> Fors;      // newest last
  // Per parameter, the caller's variable of a by-reference argument (Empty otherwise). Kept
  // in the frame, so a recursive call cannot redirect the write-back of an outer one.
  std::vector<platform::rt::Variant> References;
};

// The push instruction and value of a named constant (TRUE, PI, VBCR, the vb numbers);
// false for any other code.
bool Named_Constant_Push(std::uint32_t code, std::uint32_t& instruction,
                         platform::rt::Variant& value);

// The argument kinds of a built-in function, in argument order.
std::vector<std::uint32_t> Builtin_Argument_Kinds(std::uint32_t function_code);

// A reference to a variable: {frame index, variable name} as a two-element array.
platform::rt::Variant Make_Variable_Reference(std::int32_t frame, std::string_view name);
bool Is_Variable_Reference(const platform::rt::Variant& value);

class zanEvaluate {
 public:
  zanEvaluate();

  // Compiles one expression; True when no compile error was recorded.
  bool Expression(std::string_view Expression_Text);
  // Compiles a program: Function and Sub headers first, then the statements; a text that
  // begins with "=" is an expression whose value the program stores in "=Value".
  bool Program(std::string_view Program_Text);

  // True when the last compile or run ended in an error, and then its number (1 syntax,
  // 2 internal, a run error's number), text and 1-based character position (0 when a run
  // error happened outside the code).
  bool Error(std::int32_t& Error_Code, std::string& Error_Description,
             std::int32_t& Error_Position) const;

  // Running. Value and Execute with a text compile it first (Expression, Program); with an
  // empty text they run the code compiled last. Each run starts from the host variables and
  // ends with the run's error recorded for Error, never thrown. Value gives the
  // expression's value, Null when compiling or running failed; it throws 32778 when a run
  // that ended well left no value (the code of a Program).
  platform::rt::Variant Value(std::string_view Source_Text);
  bool Execute(std::string_view Source_Text);
  // Compiles and runs a program that begins with "=" and gives the value it produced.
  platform::rt::Variant ProgramValue(std::string_view Source_Text);
  // Runs one source statement of the program compiled last (preparing the run first);
  // the run stays open between steps.
  bool ExecuteStep();
  // Ends a running call after its current code word; later steps run nothing.
  void ExecutionTerminate();

  // Stepping support: the ordinal of the statement that runs next (-1: none), where a
  // statement begins in the text (-1 outside 1..count), and the number of statements.
  std::int32_t SourceStatement() const;
  std::int32_t SourceStatementBegin(std::int32_t Statement_Ordinal) const;
  std::int32_t SourceStatementCount() const;

  // Host variables, declared in the main program; they survive runs until the next compile.
  // The members below throw the interpreter's numbered errors (32772, 32774, 32777) while
  // RaiseErrors is on; without it they return False or Null.
  bool AddVariable(std::string_view Variable_Name, const platform::rt::Variant& Variable_Value);
  // An empty name removes every declaration; otherwise one by name or by index.
  bool RemoveVariable(const platform::rt::Variant& Variable_Name);
  // Names that convert to whole numbers are indexes (1..VariableCount).
  platform::rt::Variant Variable(const platform::rt::Variant& Variable_Name);
  void set_Variable(const platform::rt::Variant& Variable_Name,
                    const platform::rt::Variant& Variable_Value);
  // A global's value after the last run.
  platform::rt::Variant VariableValue(const platform::rt::Variant& Variable_Name);
  std::int32_t VariableCount() const;
  std::string VariableName(std::int32_t Variable_Index) const;
  // The variables of the frame that is running (between steps).
  platform::rt::Variant LocalVariable(const platform::rt::Variant& Variable_Name);
  std::int32_t LocalVariableCount() const;
  std::string LocalVariableName(std::int32_t Variable_Index) const;

  // Procedures called but never defined (in name order) and their count.
  std::int32_t Undefined(std::vector<std::string>& Undefined_Identifiers) const;
  // " Name " for every Public Function and Sub, in name order.
  std::string ProgramPublic() const;

  // Installs the services a run uses (nullptr: the object's own, which go to the platform).
  // The services must outlive every run that uses them.
  void set_Services(Formula_Services* services) { External_Services = services; }
  Formula_Services& Services() {
    return External_Services ? *External_Services : Default_Services;
  }

  bool PromptUninitialized() const { return Prompt_Uninitialized; }
  void set_PromptUninitialized(bool value) { Prompt_Uninitialized = value; }
  bool RaiseErrors() const { return Raise_Errors; }
  void set_RaiseErrors(bool value) { Raise_Errors = value; }

  // Finds or adds the label; an address above 0 places it. Always True.
  bool c_Label_Let(std::string_view Label_Name, std::int32_t Label_Address);
  // The label's address; 0 when there is no label of that name.
  std::int32_t c_Label_Get(std::string_view Label_Name) const;

  // Whether the referenced variable holds an array (or was declared as one), or is Empty.
  bool c_IsArray(const platform::rt::Variant& Test_Reference);
  bool c_IsEmpty(const platform::rt::Variant& Test_Reference);

  // Like-pattern searches (case-blind) over 1-based character positions; 0 when nothing
  // matches. First: the leftmost match at or after Start_Position (below 1: from the
  // start). Last: the rightmost match that ends at or before Start_Position (below 1: the
  // whole text). Begin and End give the match's first or last character.
  std::int32_t c_FirstLikeBegin(std::string_view Test_String, std::string_view Find_Pattern,
                                std::int32_t Start_Position);
  std::int32_t c_FirstLikeEnd(std::string_view Test_String, std::string_view Find_Pattern,
                              std::int32_t Start_Position);
  std::int32_t c_LastLikeBegin(std::string_view Test_String, std::string_view Find_Pattern,
                               std::int32_t Start_Position);
  std::int32_t c_LastLikeEnd(std::string_view Test_String, std::string_view Find_Pattern,
                             std::int32_t Start_Position);

 private:
  friend struct zanEvaluate_Probe;  // tests and fuzz targets reach the code and the run routines

  using Variant = platform::rt::Variant;

  // Reader.
  // c with a to z made upper case; every other character as it is.
  static char32_t Upper_Ascii(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }
  // The name a token's value holds, or "" when it holds no text.
  static std::string Text_Of(const Variant& value) {
    const auto* s = value.get_if<std::string>();
    return s ? *s : std::string();
  }
  char32_t Char_At(std::int32_t position) const;
  bool Read_Token(std::uint32_t& token, Variant& value, bool peek);
  bool Peek_Token(std::uint32_t& token, Variant& value);
  bool Next_Token(std::uint32_t& token, Variant& value);
  bool Accept_Token(std::uint32_t expected, std::uint32_t& token, Variant& value);
  // The token the syntax requires here: read past it when it is the current one, otherwise
  // compile error 1 with the message. False when it is missing or nothing follows it.
  bool Require_Token(std::uint32_t expected, std::string_view message, std::uint32_t& token,
                     Variant& value);
  void Begin_Statement();

  // Literal scanners.
  Variant Scan_Number();
  std::string Scan_String();
  std::string Scan_Identifier();
  Variant Scan_Date();

  // Expression compiler.
  bool Emit_Code(std::uint32_t code, const Variant& operand, std::int32_t position);
  bool Push_Operator(std::uint32_t code, std::int32_t operand_count, std::int32_t position);
  void Pop_Operator();
  bool Flush_Operators(std::uint32_t code);
  bool Compile_Expression(std::uint32_t& token, Variant& value, std::uint32_t terminator1,
                          std::uint32_t terminator2);
  bool Compile_Operand(std::uint32_t& token, Variant& value);
  // kinds == nullptr: the function takes no argument list at all. defaults: per position,
  // the value a left-off default argument gets (the number in its kind when not given).
  bool Compile_Arguments(std::uint32_t& token, Variant& value,
                         const std::vector<std::uint32_t>* kinds, std::span<const Variant> defaults,
                         std::int32_t& count);
  std::int32_t Compile_List(std::uint32_t& token, Variant& value);
  bool Compile_Quandel_Member(std::uint32_t& token, Variant& value);
  bool Compile_Brasko_Member(std::uint32_t& token, Variant& value);
  bool Compile_Bracketed_Expression(std::uint32_t& token, Variant& value, std::uint32_t terminator1,
                                    std::uint32_t terminator2 = 0);

  // Statement dispatcher and errors.
  bool Compile_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Assignment(std::uint32_t& token, Variant& value, bool function_result);
  bool Compile_Mid_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Call_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Exit_Statement(std::uint32_t& token, Variant& value);
  void Record_Compile_Error(std::int32_t number, std::string_view text, std::int32_t position = 0);
  [[noreturn]] void Raise_Run_Error(std::int32_t number) const;

  // Control flow.
  bool Compile_Body(std::uint32_t& token, Variant& value,
                    std::initializer_list<std::uint32_t> closing_words);
  std::string New_Label();
  void Place_Label(const std::string& name);
  bool Compile_Condition(std::uint32_t& token, Variant& value, std::uint32_t terminator);
  bool Compile_Do_Statement(std::uint32_t& token, Variant& value);
  bool Compile_For_Statement(std::uint32_t& token, Variant& value);
  bool Compile_While_Statement(std::uint32_t& token, Variant& value);
  bool Compile_If_Statement(std::uint32_t& token, Variant& value);
  bool Compile_GoTo_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Label_Statement(std::uint32_t& token, Variant& value);
  void Resolve_Jump_Labels();

  // Declarations and procedures.
  bool Compile_Unit_Header(std::uint32_t& token, Variant& value, std::int32_t& unit);
  bool Compile_Unit_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Unit_Call(std::uint32_t& token, Variant& value);
  bool Compile_Const_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Dim_Statement(std::uint32_t& token, Variant& value);
  bool Compile_ReDim_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Erase_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Option_Statement(std::uint32_t& token, Variant& value);
  bool Compile_Randomize_Statement(std::uint32_t& token, Variant& value);
  std::int32_t Add_Unit_Constant(std::int32_t unit, std::string_view name);
  std::int32_t Find_Unit_Constant(std::int32_t unit, std::string_view name) const;
  bool Find_Constant(std::int32_t& unit, std::string_view name, std::int32_t& index) const;

  // Program store.
  void Begin_Compile(std::string_view text);
  void Reset_Main_Unit();
  void Clear_Main_Unit_Lists();
  void Clear_Labels();
  void Clear_Code();
  void Clear_Statement_Table();

  // Storage: procedures, declarations, frame variables, references, labels. Indices into
  // the sorted lists are 1-based; a search that fails gives minus the insertion index.
  bool Find_Procedure(std::string_view name, std::int32_t& index) const;
  std::int32_t Declare_Procedure(std::string_view name);
  std::int32_t Find_Procedure_Variable(std::int32_t unit, std::string_view name) const;
  std::int32_t Add_Procedure_Variable(std::int32_t unit, std::string_view name);
  bool Is_Variable_Declared(std::string_view name) const;
  std::int32_t Find_Frame_Variable(std::int32_t frame, std::string_view name) const;
  bool Find_Variable(std::int32_t& frame, std::string_view name, std::int32_t& index) const;
  Variable_Entry& Frame_Variable(std::int32_t frame, std::int32_t index);
  bool Store_Variable(std::string_view name, const Variant& value, bool scalar_required);
  bool Lookup_Reference(const Variant& reference, std::int32_t& frame, std::int32_t& index) const;
  bool Resolve_Reference(const Variant& reference, std::int32_t& frame, std::int32_t& index);
  bool Reference_Value(const Variant& reference, Variant& value);
  bool Find_Label(std::string_view name, std::int32_t& index) const;

  // The executor.
  bool Run_Program(bool single_step);
  // Runs the code word at the execution position; false when it ends the run.
  bool Execute_Word(const Code_Record& word);
  void Jump_To(const Variant& target);
  void Run_Operator(std::uint32_t code);
  void Run_Function(std::uint32_t code, std::int32_t count);
  Variant Evaluate_Builtin(std::uint32_t code, std::vector<Variant>& args);
  Variant Evaluate_System_Builtin(std::uint32_t code, std::vector<Variant>& args);
  void Run_Mid_Assign(bool bytes, std::int32_t count);
  void Record_Run_Error(std::int32_t number, std::string_view description);
  // Counts work against the run's budget.
  void Charge(std::int64_t units);
  void Charge_Value(const Variant& value);
  void Begin_Run();

  // Variables at run time (the reads of the executor and of the public members).
  Variant Fetch_Variable(std::string_view name, bool scalar_required);
  std::int32_t Add_Frame_Variable(std::int32_t frame, std::string_view name);
  bool Remove_Host_Variable(const Variant& name_or_index);
  // A name argument that converts to a whole number, as an index.
  static bool Index_Of_Name(const Variant& name, std::int32_t& index);

  // Statement run-time support.
  void Push_Value(const Variant& value);
  void Pop_Value(Variant& value);
  bool Push_Call_Frame(std::int32_t return_address);
  bool Pop_Call_Frame(Variant& result, std::int32_t& return_address);
  bool Run_Unit_Enter(std::string_view name);
  std::int32_t Run_Unit_Return();
  bool Run_Assign_Result(std::string_view name);
  bool Run_For_Start(std::int32_t loop);
  bool Run_For_Next(std::int32_t loop);
  bool Run_For_Finish(std::int32_t loop);
  void Push_Block(std::uint32_t kind, std::int32_t exit_address);
  void Pop_Block(std::uint32_t kind);
  std::int32_t Exit_Block(std::uint32_t kind);
  void Drop_Stale_Blocks();
  void Drop_Block_Records_From(std::size_t first);
  void Reset_Program();
  void Prepare_Main_Frame();
  void Start_Execution();
  void Save_Static_Values();

  // Arrays at run time.
  std::int32_t Dimension_Count(const Variable_Entry& variable) const;
  Variable_Entry& Find_Array_Variable(std::string_view name);
  std::vector<std::int32_t> Pop_Indices(std::int32_t n);
  bool Assign_List_Values(std::string_view name, std::int32_t n);
  bool Load_Element_Value(std::string_view name, std::int32_t n, Variant& value);
  bool Assign_Element_Value(std::string_view name, std::int32_t n, const Variant& value);
  bool Redim_Variable(const Variant& name, bool preserve);
  bool Erase_Variable(const Variant& name);

  // The program's own built-ins at run time.
  Variable_Entry& Referenced_Variable(const Variant& reference);
  bool Sort_Array(bool by_length, const Variant& reference, bool descending, std::int32_t start,
                  std::int32_t count);
  std::int32_t Match_In_Array(const Variant& value, const Variant& reference,
                              std::int32_t match_type);
  bool Max_Of_Values(std::int32_t n);
  bool Min_Of_Values(std::int32_t n);
  bool Extreme_Of_Values(std::int32_t n, int wanted_sign);
  std::int32_t Array_Bound(std::uint32_t function_code, const Variant& reference,
                           std::int32_t dimension);
  Variant Quandel_Member_Value(std::uint32_t member_code) const;

  // Reader state.
  std::string Source_Text;
  std::u32string Source_Chars;
  std::int32_t Source_Length = 0;
  std::int32_t Position = 0;
  std::int32_t Token_Start = 0;
  std::vector<Statement_Mark> Statements;

  // The first compile error (0: none).
  std::int32_t Error_Number = 0;
  std::string Error_Text;
  std::int32_t Error_Position = 0;

  std::vector<Procedure_Entry> Procedures;  // 0 is "@Main"; 1..n sorted by name
  std::vector<Code_Record> Code;            // address a is Code[a - 1]
  std::int32_t Instruction_Pointer = -1;
  std::vector<Code_Record> Operator_Stack;
  std::vector<Label_Entry> Labels;  // sorted by name, case-blind
  std::int32_t Current_Procedure = 0;
  std::int32_t Nesting_Depth = 0;

  std::vector<Variant> Value_Stack;
  std::vector<Call_Frame> Frames;  // frames 0 .. Current_Frame are active
  std::int32_t Current_Frame = 0;

  bool Prompt_Uninitialized = true;
  bool Raise_Errors = true;
  std::int32_t Option_Base = 0;

  // Run state: whether the code compiled last may run, the work done by this run, and
  // whether ExecutionTerminate ended the running call.
  bool Code_Runnable = false;
  std::int64_t Run_Cost = 0;
  bool Run_Terminated = false;
  bool Running = false;

  Formula_Services Default_Services;
  Formula_Services* External_Services = nullptr;
};

}  // namespace korvo

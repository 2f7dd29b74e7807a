// The text of slide-show files (extension "kvs"): the XML form that Save writes, the line form
// that Copy writes beside the copied pictures, and the one reader of both. No files and no
// windows here: the reader asks a resolver for each name it meets (slide_show_files.h finds
// them on disk with the file chooser; the fuzz target in memory).
//
// XML form, every line ending in CR LF, no indentation:
//   <?xml version="1.0"?>
//   <kvSlideShow version='3.03.0001' folder='/pics/' time='2.00'>
//   <Slide file='./Summer/beach.jpg' rotate='90' time='5.00'/>
//   <Slide file='/other/x.jpg'/>
//   </kvSlideShow>
// folder is the pictures' common folder (empty when they share none); a file inside it is
// written "./" and the rest of its path. rotate only when not 0, time only when above 0.
// Values are escaped with the five entities.
//
// Line form, every line ending in ";" and CR LF:
//   VER,3.03.0001;
//   DIR,'/copies/';
//   PIC,'./ss001-beach.jpg',ROT:90;
//   TIM,2.00;
// with single quotes inside a name doubled.
//
// Numbers are written "#0.00" with "." as the decimal point. Files written on Windows still
// read: "\" separates folders in relative names (".\Summer\beach.jpg") and keywords, element
// and attribute names are matched in any case.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main_window/picture_record.h"

namespace korvo {

// A picture as the writers see it.
struct Slide_Show_Picture {
  std::string Path;
  std::int32_t Rotate = 0;
  float Interval = 0;  // seconds; 0: the default interval
};

// A slide time from a file: the text's value when it is a decimal number with
// 0 < t <= Longest_Configured_Slide_Seconds; nullopt otherwise (a time of 0 or below stalls a
// show, a huge one would never end).
std::optional<float> Read_Slide_Seconds(std::string_view text);

// A rotation from a file, given its digits: taken modulo 360; 0 when the digits do not fit a
// 32-bit number or the result is not a multiple of 90 (the image library turns only by right
// angles, and crop margins and text turn with the picture).
std::int32_t Read_Slide_Rotation(std::string_view digits);

// The common folder of the pictures: the longest leading text all their folders share,
// compared exactly, cut back to its last "/"; "" for no pictures. Every absolute Linux path
// shares the root, so pictures without another common folder give "/".
std::string Common_Slide_Folder(const std::vector<Slide_Show_Picture>& pictures);

// The whole XML form for the pictures in their order, with the version text and the default
// interval.
std::string Build_Slide_Show_XML(const std::vector<Slide_Show_Picture>& pictures,
                                 float default_interval);

// The pieces of the line form: the VER and DIR lines (target_folder ends in "/"), one PIC line
// for a copy named copy_name, and the TIM line.
std::string Slide_Show_Line_Header(const std::string& target_folder);
std::string Slide_Show_Picture_Line(const std::string& copy_name, std::int32_t rotate);
std::string Slide_Show_Time_Line(float default_interval);

// The name of the copy of the picture at 1-based position in a copied show: "ss", the
// position with at least three digits, "-" and the picture's file name (ss007-beach.jpg,
// ss1000-x.jpg).
std::string Slide_Copy_Name(std::int32_t position, std::string_view file_name);

// Resolves one picture or sound name as written in the file, with the folder the file
// records ("" when none). Returns the full path of an existing file, or "" when it was not
// found (the name is then left out). Setting give_up ends the reading; what was read stays.
using Slide_Name_Resolver =
    std::function<std::string(const std::string& name, const std::string& file_folder,
                              bool& give_up)>;

// What a reading collected.
struct Slide_Show_Reading {
  // Path, rotation and slide time of each picture found, in file order (dates and sizes are
  // the caller's to fill in).
  std::vector<Pick_Entry> Entries;
  // The default interval the file gave, when it gave a valid one.
  std::optional<float> Default_Interval;
  // Sound files named by SND lines of the line form.
  std::vector<std::string> Sound_Files;
};

// Reads a slide-show text (already decoded to UTF-8). Its first line decides the form: an XML
// declaration there that the foundation's declaration reader accepts (version only) means
// XML, anything else the line form.
//   XML: the first tag after the declaration must be kvSlideShow, whose folder and time are
//   taken; then each empty Slide element adds its picture (file resolved; rotate when all
//   digits; time when a decimal number), and anything else (a Slide with a closing tag, the
//   root's end, another tag, text without a tag) ends the reading.
//   Lines: the first line as read, the others trimmed of blanks, empty ones passed over; the
//   key before the first "," decides: VER ignored; DIR its quoted folder; PIC its quoted
//   name and the options after it (",ROT:<digits>", ",TIM:<number>", others passed over); TIM
//   the default interval (a number reaching the line's end ends the reading); SND a sound
//   file; anything else is passed over.
// Slide times and rotations go through Read_Slide_Seconds and Read_Slide_Rotation. Never reads
// outside the text and always ends.
Slide_Show_Reading Read_Slide_Show_Text(std::string_view text, const Slide_Name_Resolver& resolve);

}  // namespace korvo

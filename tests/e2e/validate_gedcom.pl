#!/usr/bin/perl
# Reads a GEDCOM file with an independent reader, the Gedcom module's 5.5.1
# grammar, and prints every complaint, one "line: message" per line (the
# file name left out). The module does not look at the shape of lines, so
# the rules of GEDCOM 5.5.1's line grammar are checked here too: level,
# pointer and tag forms, the 255-byte limit, unique record pointers and a
# record for every pointer. Prints nothing for a clean file.
use strict;
use warnings;

use Gedcom;

my $file = shift or die "usage: validate_gedcom.pl FILE\n";
my @complaints;

{
    local $SIG{__WARN__} = sub { push @complaints, join "", @_ };
    # The reader gives up on a line it cannot parse; that is a complaint too.
    eval {
        my $ged = Gedcom->new(grammar_version => "5.5.1", gedcom_file => $file)
            or die "$file: not read\n";
        $ged->validate;
        1;
    } or push @complaints, $@;
}

open my $in, "<:raw", $file or die "$file: $!\n";
my $pointer = qr/@[A-Za-z0-9_]{1,20}@/;
my (%records, @uses);
my $previous = -1;
while (my $line = <$in>) {
    my $n = $.;
    $line =~ s/\n\z// or push @complaints, "$file:$n: line without line feed\n";
    push @complaints, "$file:$n: line longer than 255 bytes\n" if length $line > 255;
    my ($level, $xref, $tag, $value) =
        $line =~ /\A(0|[1-9][0-9]?) (?:(@\S*) )?([A-Za-z0-9_]{1,31})(?: (.*))?\z/s
        or do { push @complaints, "$file:$n: not a GEDCOM line\n"; next };
    push @complaints, "$file:$n: level $level after level $previous\n" if $level > $previous + 1;
    $previous = $level;
    if (defined $xref) {
        push @complaints, "$file:$n: record pointer $xref is no valid pointer\n" unless $xref =~ /\A$pointer\z/;
        push @complaints, "$file:$n: record pointer $xref given twice\n" if $records{$xref}++;
    }
    next unless defined $value;
    if ($value =~ /\A@[^@]*@\z/) {
        push @complaints, "$file:$n: pointer $value is no valid pointer\n" unless $value =~ /\A$pointer\z/;
        push @uses, [$n, $value];
    }
    push @complaints, "$file:$n: $tag $value is no coordinate\n"
        if ($tag eq "LATI" && $value !~ /\A[NS][0-9]+(\.[0-9]+)?\z/)
        || ($tag eq "LONG" && $value !~ /\A[EW][0-9]+(\.[0-9]+)?\z/);
}
for my $use (@uses) {
    push @complaints, "$file:$use->[0]: pointer $use->[1] names no record\n" unless $records{$use->[1]};
}

for my $complaint (@complaints) {
    $complaint =~ s/^\Q$file\E://mg;
    print $complaint;
}

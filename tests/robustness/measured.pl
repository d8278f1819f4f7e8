#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# measured.pl OUT blocked|delivered COMMAND...: runs COMMAND with the hangup signal blocked
# (as when a program is started with SIGHUP masked, so that a closed terminal is noticed only
# as the end of its input) or delivered as usual. This wrapper outlives the closing of its
# terminal; it writes the command's process id to OUT.pid at once and, when the command has
# ended, its exit status and the processor time it used, in seconds, to OUT.
use strict;
use warnings;
use POSIX ();

my ($out, $mode, @command) = @ARGV;
my $hangup = POSIX::SigSet->new(POSIX::SIGHUP());
POSIX::sigprocmask(POSIX::SIG_BLOCK(), $hangup);
my $pid = fork();
die "fork: $!" unless defined $pid;
if ($pid == 0) {
  POSIX::sigprocmask(POSIX::SIG_UNBLOCK(), $hangup) if $mode eq 'delivered';
  exec @command or POSIX::_exit(127);
}
open(my $p, '>', "$out.pid") or die;
print $p "$pid\n";
close $p;
waitpid($pid, 0);
my $status = $? & 127 ? 128 + ($? & 127) : $? >> 8;
my (undef, undef, $childUser, $childSystem) = times;
open(my $fh, '>', "$out.tmp") or die;
printf $fh "STATUS=%d\nCPU=%.3f\n", $status, $childUser + $childSystem;
close $fh;
rename("$out.tmp", $out);
